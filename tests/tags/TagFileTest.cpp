// Reading, removing and saving the tag on files of every shape that matters: too short, all
// tag, no tag, look-alike markers, read-only, and paths that cannot be written.
#include "tags/ID3v1.h"
#include "tests/support/TempFolder.h"
#include "tests/tags/TagFixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace tagtest;
namespace fs = std::filesystem;

namespace {

// The note ends well before byte 125, which therefore stays zero. With 4 in byte 126 the block
// reads as version 2, track 4.
const std::string SampleBlock = BlockBuilder()
                                    .Put(3, "Old Title")
                                    .Put(33, "Old Artist")
                                    .Put(63, "Old Album")
                                    .Put(93, "1987")
                                    .Put(97, "old note")
                                    .Byte(126, 4)
                                    .Byte(127, 12)
                                    .bytes;

// The tag every save below writes, and the block it must become.
TID3v1 NewTag()
{
    TID3v1 tag;
    tag.SetTitle("New Title");
    tag.SetArtist("New Artist");
    tag.SetAlbum("New Album");
    tag.SetYear("2004");
    tag.SetComment("new note");
    tag.SetTrack(9);
    tag.SetGenreIndex(17);
    return tag;
}
// Laid out by hand and not through TID3v1, so a wrong offset in the saving code cannot cancel
// itself out in the comparison.
const std::string NewBlock = BlockBuilder()
                                 .Put(3, "New Title")
                                 .Put(33, "New Artist")
                                 .Put(63, "New Album")
                                 .Put(93, "2004")
                                 .Put(97, "new note")
                                 .Byte(126, 9)
                                 .Byte(127, 17)
                                 .bytes;

// Both sizes are counted from content, because the test restores the file between removing and
// saving. An unreadable file keeps its size, a tagged one loses 128 bytes on removal and keeps its
// size on saving, and an untagged one grows by 128 on saving, as from 200 to 328.
struct FileCase {
    const char* name;
    std::string content;
    bool readable;  // the last 128 bytes can be read
    bool hasTag;
    size_t sizeAfterRemove;
    size_t sizeAfterSave;
};

// The marker counts only at the start of the last 128 bytes and only as exact capitals. In the
// 200-byte file that begins with TAG, the last block starts at offset 72, inside the sample block,
// so the file counts as untagged and a save appends.
const FileCase FileCases[] = {
    {"empty file", "", false, false, 0, 0},
    {"127 bytes", Audio(127), false, false, 127, 127},
    {"127 bytes beginning with TAG", SampleBlock.substr(0, 127), false, false, 127, 127},
    {"128 bytes, all tag", SampleBlock, true, true, 0, 128},
    {"200 bytes without tag", Audio(200), true, false, 200, 328},
    {"marker in lower case", Audio(72) + BlockBuilder().Marker("tag").bytes, true, false, 200, 328},
    {"marker TA and a zero byte", Audio(72) + BlockBuilder().Marker(Bytes("TA\0", 3)).bytes, true,
     false, 200, 328},
    {"TAG at the start of a 200-byte file", SampleBlock + Audio(72), true, false, 200, 328},
    {"4 KiB with tag", Audio(3968) + SampleBlock, true, true, 3968, 4096},
};

TEST(TagFile, ReadRemoveAndSaveFollowTheLastBlock)
{
    TempFolder temp;
    for (const auto& c : FileCases) {
        SCOPED_TRACE(c.name);
        const auto path = temp.WriteFile("song.mp3", c.content);
        // Setting the mode explicitly makes the later mode check independent of the umask.
        chmod(path.c_str(), 0640);
        const size_t openBefore = OpenFileCount();

        // The object starts out filled, so the empty title and genre 255 expected below show that
        // a read clears old values even when it fails or finds no tag.
        TID3v1 tag = NewTag();
        EXPECT_EQ(tag.ReadFromFile(path), c.readable);
        EXPECT_EQ(tag.Exists(), c.hasTag);
        EXPECT_EQ(tag.Title(), c.hasTag ? "Old Title" : "");
        EXPECT_EQ(tag.GenreIndex(), c.hasTag ? 12 : 255);
        EXPECT_EQ(TempFolder::ReadFile(path), c.content) << "reading never changes the file";

        // Success means that the last block could be read, not that a tag was there: removing from
        // an untagged 200-byte file returns true and changes nothing.
        EXPECT_EQ(TID3v1().RemoveFromFile(path), c.readable);
        EXPECT_EQ(TempFolder::ReadFile(path), c.content.substr(0, c.sizeAfterRemove));

        // Removal may have shortened the file, so its content is restored before the save.
        // Rewriting an existing file keeps its mode, which is still 0640.
        temp.WriteFile("song.mp3", c.content);
        TID3v1 toSave = NewTag();
        EXPECT_EQ(toSave.SaveToFile(path), c.readable);
        const std::string saved = TempFolder::ReadFile(path);
        // This must be an ASSERT: the subtractions of 128 below would wrap around on a shorter
        // result.
        ASSERT_EQ(saved.size(), c.sizeAfterSave);
        if (c.readable) {
            EXPECT_EQ(saved.substr(saved.size() - 128), NewBlock);
            // Everything before the block must be untouched: 3968 bytes for the tagged 4 KiB file,
            // and the full 200 for an untagged one.
            EXPECT_EQ(saved.substr(0, saved.size() - 128), c.content.substr(0, saved.size() - 128));
            EXPECT_TRUE(toSave.SaveToFile(path));
            EXPECT_EQ(TempFolder::ReadFile(path), saved) << "saving again replaces the block";
            EXPECT_EQ(toSave.Title(), "New Title") << "saving leaves the object alone";
        } else {
            EXPECT_EQ(saved, c.content);
        }
        EXPECT_EQ(ModeOf(path), 0640u);
        EXPECT_EQ(OpenFileCount(), openBefore) << "a file was left open";
    }
}

TEST(TagFile, MissingFileOrEmptyNameFailsAndCreatesNothing)
{
    TempFolder temp;
    const auto path = temp / "missing.mp3";
    // Each operation is tried on both names. The existence check after the loop catches a save or
    // append that opens the file in a mode that creates it.
    for (const std::string& name : {path, std::string()}) {
        TID3v1 tag = NewTag();
        EXPECT_FALSE(tag.ReadFromFile(name));
        EXPECT_EQ(tag.Title(), "");
        EXPECT_FALSE(tag.RemoveFromFile(name));
        EXPECT_FALSE(NewTag().SaveToFile(name));
        EXPECT_FALSE(AppendTagBlock(name, TID3v1Record{}));
        EXPECT_FALSE(TruncateTagBlock(name));
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(TagFile, NameWithZeroByteDoesNotReachTheShorterPath)
{
    TempFolder temp;
    const auto path = temp.WriteFile("a", Audio(200));
    // The length 5 keeps the zero byte in the name. A C file call would stop reading at that byte
    // and open the existing file "a", so the name has to be refused before it gets that far.
    const std::string name = path + std::string("\0.mp3", 5);
    TID3v1 tag;
    EXPECT_FALSE(tag.ReadFromFile(name));
    EXPECT_FALSE(NewTag().SaveToFile(name));
    EXPECT_EQ(TempFolder::ReadFile(path), Audio(200));
}

TEST(TagFile, FailedReadClearsTheEarlierTag)
{
    TempFolder temp;
    const auto tagged = temp.WriteFile("tagged.mp3", Audio(500) + SampleBlock);
    const auto tooShort = temp.WriteFile("short.mp3", Audio(20));
    const auto untagged = temp.WriteFile("untagged.mp3", Audio(500));
    TID3v1 tag;
    // The two files differ in result but not in effect: 20 bytes are too short and the read
    // returns false, while 500 untagged bytes return true. The tagged file is read again each
    // round so that there are old values to clear.
    for (const auto& next : {tooShort, untagged}) {
        ASSERT_TRUE(tag.ReadFromFile(tagged));
        ASSERT_EQ(tag.Version(), 2);
        EXPECT_EQ(tag.ReadFromFile(next), next == untagged);
        EXPECT_FALSE(tag.Exists());
        EXPECT_EQ(tag.Version(), 1);
        EXPECT_EQ(tag.Title(), "");
        EXPECT_EQ(tag.Artist(), "");
        EXPECT_EQ(tag.Album(), "");
        EXPECT_EQ(tag.Year(), "");
        EXPECT_EQ(tag.Comment(), "");
        EXPECT_EQ(tag.Track(), 0);
        EXPECT_EQ(tag.GenreIndex(), 255);
    }
}

TEST(TagFile, WritingMakesTheFileWritableOnlyWhenItWrites)
{
    TempFolder temp;
    const auto tagged = temp.WriteFile("tagged.mp3", Audio(300) + SampleBlock);
    const auto untagged = temp.WriteFile("untagged.mp3", Audio(300));
    const auto removed = temp.WriteFile("removed.mp3", Audio(300) + SampleBlock);
    for (const auto& path : {tagged, untagged, removed}) chmod(path.c_str(), 0444);

    EXPECT_TRUE(NewTag().SaveToFile(tagged));
    EXPECT_EQ(TempFolder::ReadFile(tagged), Audio(300) + NewBlock);
    // Only the owner's write bit is added, and it stays set after the save: 0444 becomes 0644.
    EXPECT_EQ(ModeOf(tagged), 0644u);

    EXPECT_TRUE(TID3v1().RemoveFromFile(untagged));
    EXPECT_EQ(ModeOf(untagged), 0444u) << "no tag: the file is not touched";
    EXPECT_TRUE(NewTag().SaveToFile(untagged));
    EXPECT_EQ(TempFolder::ReadFile(untagged), Audio(300) + NewBlock);
    EXPECT_EQ(ModeOf(untagged), 0644u);

    EXPECT_TRUE(TID3v1().RemoveFromFile(removed));
    EXPECT_EQ(TempFolder::ReadFile(removed), Audio(300));
    EXPECT_EQ(ModeOf(removed), 0644u);
}

TEST(TagFile, UnwritablePathsFailAndLoseNothing)
{
    TempFolder temp;
    const auto parentFile = temp.WriteFile("plain.mp3", Audio(300) + SampleBlock);
    const auto folder = temp.MakeFolder("folder.mp3");
    temp.WriteFile("folder.mp3/inside.mp3", SampleBlock);
    const size_t openBefore = OpenFileCount();
    // The first path treats a regular file as a folder. The second is a folder named like a song,
    // which Linux lets a program open for reading although reading bytes from it fails, so a
    // successful open alone must not count as success.
    for (const auto& path : {parentFile + "/song.mp3", folder}) {
        SCOPED_TRACE(path);
        TID3v1 tag;
        EXPECT_FALSE(tag.ReadFromFile(path));
        EXPECT_FALSE(tag.RemoveFromFile(path));
        EXPECT_FALSE(NewTag().SaveToFile(path));
        EXPECT_FALSE(AppendTagBlock(path, TID3v1Record{}));
        EXPECT_FALSE(TruncateTagBlock(path));
    }
    EXPECT_EQ(TempFolder::ReadFile(parentFile), Audio(300) + SampleBlock);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(TempFolder::ReadFile(folder + "/inside.mp3"), SampleBlock);
    EXPECT_EQ(OpenFileCount(), openBefore);
}

// Caps the size this process may write files to (writes past it fail as on a full disk).
class FileSizeCap {
public:
    // The limit holds for the whole process and for each file it writes, so fixtures have to be
    // written before the cap is set up.
    explicit FileSizeCap(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process; once it is ignored, a write past the limit returns
        // an error that the code under test can handle.
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit cap = previous_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        cap.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FileSizeCap()
    {
        // The limit is lifted before the signal handling returns, so no write in between can meet
        // the cap with the default action in force.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

TEST(TagFile, SaveThatCannotWriteKeepsTheFileAsItWas)
{
    TempFolder temp;
    const std::string taggedBytes = Audio(1000) + SampleBlock;
    const auto tagged = temp.WriteFile("tagged.mp3", taggedBytes);
    const auto untagged = temp.WriteFile("untagged.mp3", Audio(1000));
    {
        // Half of the old block lies past the cap: the new one cannot be written whole.
        FileSizeCap cap(taggedBytes.size() - 64);
        // The cap is 1128 - 64 = 1064 bytes. In both files the new block would start at byte 1000,
        // so a write could get 64 of its 128 bytes out before it fails.
        EXPECT_FALSE(NewTag().SaveToFile(tagged));
        EXPECT_FALSE(NewTag().SaveToFile(untagged));
    }
    EXPECT_EQ(TempFolder::ReadFile(tagged), taggedBytes) << "the old tag survives";
    EXPECT_EQ(TempFolder::ReadFile(untagged), Audio(1000)) << "no torn block is left behind";
    {
        // Now the cap equals the file size of 1128. A block written over bytes 1000 to 1127 just
        // fits, while a save that needed more room in the file would fail.
        FileSizeCap cap(taggedBytes.size());
        EXPECT_TRUE(NewTag().SaveToFile(tagged)) << "replacing does not grow the file";
    }
    EXPECT_EQ(TempFolder::ReadFile(tagged), Audio(1000) + NewBlock);
}

}  // namespace

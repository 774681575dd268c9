/*
 * Drives the library scan over real files in a temp folder and checks what it appends: texts taken
 * from the ID3v1 tag, the lyrics mark, the folders a music path reaches and the messages given. A
 * test writes its songs first, then calls Add for one file or Scan for a whole music path, and
 * reads the library's columns from index 1. Both helpers work on the fixture's one library, tag
 * and message list, so a test that scans more than once has to clear the library in between to see
 * one scan's songs alone.
 */
#include "player/rules/LibraryEntry.h"
#include "player/rules/LibraryScan.h"
#include "player/rules/MusicPath.h"
#include "tests/library/LibraryFixtures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>

using librarytest::TSongTag;
using librarytest::WriteMp3;
using librarytest::WriteUntaggedMp3;

namespace {

// A program folder (with its lyrics folder) and a music folder in one temp folder.
class LibraryScanTest : public ::testing::Test {
protected:
    // Must be declared first: members are initialized in order of declaration, and the folders
    // below are made through it.
    TempFolder temp;
    std::string programDir = temp.MakeFolder("program");
    std::string lyricsDir = temp.MakeFolder("program/lyrics");
    // Ends in "/" because music path entries are used as plain prefixes, so music + "a.mp3" is
    // both the file written and the name the library is expected to hold.
    std::string music = temp.MakeFolder("music") + "/";
    TLibrary library;
    TID3v1 tag;
    // What the scan reported, each message text joined directly to its path.
    std::vector<std::string> messages;

    void SetUp() override { ClearLibrary(library); }

    std::string Song(const std::string& relative,
                     const TSongTag& song = {"Artist", "Title", "Album", 1})
    {
        return WriteMp3(music + relative, song);
    }

    void Scan(const std::string& musicPath)
    {
        TLibraryScan scan(library, tag, programDir,
                          [this](const std::string& text, const std::string& path) {
                              messages.push_back(text + path);
                          });
        scan.ScanMusicFolders(musicPath);
    }

    bool Add(const std::string& path)
    {
        // The callback's path is the one being reported and hides the parameter of the same name;
        // AddSong below gets the parameter.
        TLibraryScan scan(library, tag, programDir,
                          [this](const std::string& text, const std::string& path) {
                              messages.push_back(text + path);
                          });
        return scan.AddSong(path);
    }

    std::vector<std::string> Files() const
    {
        // Songs count from 1, so element 0 is skipped. The vector must hold that element even when
        // there are no songs, or begin() + 1 would pass the end.
        return {library.Files.begin() + 1, library.Files.end()};
    }
    std::vector<std::string> SortedFiles() const
    {
        // A folder is read in no fixed order, so tests that are not about order compare sorted
        // copies.
        auto files = Files();
        std::sort(files.begin(), files.end());
        return files;
    }
};

}  // namespace

TEST_F(LibraryScanTest, EntryTextsOfTaggedFiles)
{
    struct {
        const char* name;
        TSongTag song;
        // In aggregate order the fifth text is the file, empty here, and the sixth the lyrics
        // mark, empty since the lyrics folder holds no file.
        TLibraryEntry expected;  // file left out
    } cases[] = {
        {"plain", {"Artist", "Title", "Album", 3}, {"Artist", "Title", "Album", "  03", "", ""}},
        {"blanks around artist and album go, leading blanks of the title stay",
         {"  Bob  ", "  lead", " Live ", 9},
         {"Bob", "  lead", "Live", "  09", "", ""}},
        {"control bytes trimmed like blanks",
         {"\x01\tBob", "t",
          "\x1f"
          "A",
          10},
         {"Bob", "t", "A", "  10", "", ""}},
        {"all blanks read <unknown>, the title stays empty",
         {"    ", "", "", 255},
         {"<unknown>", "", "<unknown>", "  255", "", ""}},
        {"no track gives 00", {"A", "T", "B", 0}, {"A", "T", "B", "  00", "", ""}},
    };
    for (const auto& c : cases) {
        ClearLibrary(library);
        // Every case writes the same file. Writing it truncates it first, so no tag of the case
        // before is left over.
        const auto path = Song("song.mp3", c.song);
        ASSERT_TRUE(Add(path)) << c.name;
        ASSERT_EQ(library.SongCount, 1) << c.name;
        TLibraryEntry entry = LibraryEntryAt(library, 1);
        EXPECT_EQ(entry.File, path) << c.name;
        entry.File.clear();
        EXPECT_EQ(entry.Artist, c.expected.Artist) << c.name;
        EXPECT_EQ(entry.Title, c.expected.Title) << c.name;
        EXPECT_EQ(entry.Album, c.expected.Album) << c.name;
        EXPECT_EQ(entry.Track, c.expected.Track) << c.name;
        EXPECT_EQ(entry.HasLyrics, c.expected.HasLyrics) << c.name;
    }
    EXPECT_TRUE(messages.empty());
}

TEST(LibraryEntryTexts, TrackTextsAndNames)
{
    // Two blanks, then at least two digits: 9 becomes "  09", while 255 keeps its three digits.
    EXPECT_EQ(TrackText(0), "  00");
    EXPECT_EQ(TrackText(9), "  09");
    EXPECT_EQ(TrackText(10), "  10");
    EXPECT_EQ(TrackText(255), "  255");
    // The length is given because the text holds a zero byte, which would end a plain literal
    // early. The leading blanks and the zero byte go; \x7f is not trimmed, and so the blank before
    // it stays as well.
    EXPECT_EQ(NameOrUnknown(std::string_view(" \x20\x00 x y \x7f", 9)), "x y \x7f");
    EXPECT_EQ(NameOrUnknown(std::string(" \0 ", 3)), "<unknown>");
}

TEST_F(LibraryScanTest, HasLyricsMarkFollowsTheLyricsFileName)
{
    // Only the names of these files matter, so they can be empty. "The Night Owls" is looked up
    // without its "The" and finds this one.
    temp.WriteFile("program/lyrics/night owls - blue harbour.lyr", "");
    temp.WriteFile("program/lyrics/<unknown> - lost.lyr", "");
    temp.WriteFile("program/lyrics/solo - caps.LYR", "");  // a fetched file's spelling
    struct {
        const char* name;
        TSongTag song;
        const char* mark;
    } cases[] = {
        {"the artist key drops a leading The", {"The Night Owls", "Blue Harbour", "x", 1}, "Yes"},
        {"in any case", {"THE NIGHT OWLS", "blue harbour", "x", 1}, "Yes"},
        {"no lyrics file", {"Night Owls", "Other", "x", 1}, ""},
        {"a tag without artist is looked up as <unknown>", {"", "Lost", "x", 1}, "Yes"},
        {"a fetched file differing in case", {"Solo", "Caps", "x", 1}, "Yes"},
    };
    for (const auto& c : cases) {
        ClearLibrary(library);
        Add(Song("song.mp3", c.song));
        ASSERT_EQ(library.SongCount, 1) << c.name;
        EXPECT_EQ(library.HasLyrics[1], c.mark) << c.name;
    }
    // The entry's artist keeps its "The".
    EXPECT_EQ(TaggedEntry(
                  [] {
                      // The tag is filled in memory, since the entry's artist text depends on the
                      // tag alone and not on a tagged file.
                      TID3v1 t;
                      t.SetArtist("The Night Owls");
                      return t;
                  }(),
                  "f", TLyricsFolder(programDir))
                  .Artist,
              "The Night Owls");
}

TEST_F(LibraryScanTest, UntaggedShortMissingAndFolderFiles)
{
    const auto untagged = WriteUntaggedMp3(music + "untagged.mp3");
    // One byte less than the 128 an ID3v1 tag takes, so there is no room for a tag to read.
    const auto shortFile = WriteUntaggedMp3(music + "short.mp3", 127);
    // Would match an untagged song, whose artist and title both read <unknown>. With it in place,
    // the blank mark expected below shows that the mark of such a song does not follow the lyrics
    // folder.
    temp.WriteFile("program/lyrics/<unknown> - <unknown>.lyr", "");

    EXPECT_TRUE(Add(untagged));
    EXPECT_EQ(LibraryEntryAt(library, 1).Artist, "<unknown>");
    EXPECT_EQ(library.Titles[1], "<unknown>");
    EXPECT_EQ(library.Albums[1], "<unknown>");
    // A single blank, unlike the "  00" of a file that has a tag but no track number.
    EXPECT_EQ(library.Tracks[1], " ");
    EXPECT_EQ(library.HasLyrics[1], " ");  // never "Yes", so the download takes it

    // Of these four refusals only the short file leaves a message; the missing file, the empty
    // name and the folder are refused silently.
    EXPECT_FALSE(Add(shortFile));
    EXPECT_FALSE(Add(music + "missing.mp3"));
    EXPECT_FALSE(Add(""));
    // This folder stays in place for the scans below, which must not list it either.
    EXPECT_FALSE(Add(temp.MakeFolder("music/folder.mp3")));
    EXPECT_EQ(library.SongCount, 1);
    EXPECT_EQ(messages, std::vector<std::string>{"The file does not exist: " + shortFile});

    // A scan reports the short file at every rebuild and goes on with the other names.
    Song("good.mp3");
    // Messages are cleared in each round, so the second round shows that the short file is
    // reported again and not just once.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        ClearLibrary(library);
        messages.clear();
        Scan(music + ";");
        EXPECT_EQ(SortedFiles(), (std::vector<std::string>{music + "good.mp3", untagged}));
        EXPECT_EQ(messages, std::vector<std::string>{"The file does not exist: " + shortFile});
    }
}

TEST_F(LibraryScanTest, ScansEachEntryAndItsDirectSubfoldersOnly)
{
    Song("a.mp3");
    Song("B.MP3");
    Song(".hidden.mp3");
    temp.WriteFile("music/notes.txt", "not a song");
    temp.WriteFile("music/a.mp3.bak", "not a song");
    // Of the subfolders only sub and zz are expected to be scanned. Names with a dot inside, or
    // starting with a dot, parenthesis, dash or blank, are passed over, and so is sub/deeper,
    // which lies two levels down.
    Song("sub/c.mp3");
    Song("sub/deeper/d.mp3");
    Song("with.dot/e.mp3");
    Song(".hid/f.mp3");
    Song("(paren)/g.mp3");
    Song("-dash/h.mp3");
    Song(" blank/i.mp3");
    Song("x.mp3/j.mp3");  // a folder named like a song: neither a song nor scanned
    Song("zz/k.mp3");

    Scan(music + ";");
    // Three files of the entry itself and two from subfolders. It has to be an ASSERT, because the
    // iterators below reach up to element 4.
    ASSERT_EQ(library.SongCount, 5);
    // The entry's own files come first, then those of its subfolders.
    std::vector<std::string> own(library.Files.begin() + 1, library.Files.begin() + 4);
    std::sort(own.begin(), own.end());
    EXPECT_EQ(own,
              (std::vector<std::string>{music + ".hidden.mp3", music + "B.MP3", music + "a.mp3"}));
    std::vector<std::string> below(library.Files.begin() + 4, library.Files.end());
    std::sort(below.begin(), below.end());
    EXPECT_EQ(below, (std::vector<std::string>{music + "sub/c.mp3", music + "zz/k.mp3"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(LibraryScanTest, MusicPathEntries)
{
    struct {
        const char* path;
        std::vector<std::string> entries;
    } cases[] = {
        {"/m/;", {"/m/"}},
        {"/m/;/n/;", {"/m/", "/n/"}},
        {"/m/;/n/", {"/m/", "/n/"}},  // a last entry without ";" counts
        {";/m/;", {"", "/m/"}},       // an empty entry: the current folder
        {"/m/;;/n/;", {"/m/", "", "/n/"}},
        {"/m/;;", {"/m/"}},  // two ";" at the very end add nothing more
        {"/m/;x", {"/m/"}},  // nor does a last entry of one character
        {";", {}},
        {"", {}},
        {"ab", {"ab"}},
    };
    // Two characters are the shortest last entry that counts: "ab" gives an entry, but the "x" of
    // "/m/;x" and a lone ";" give none.
    for (const auto& c : cases) EXPECT_EQ(MusicPathEntries(c.path), c.entries) << c.path;
}

TEST_F(LibraryScanTest, EntriesListedTwiceOrNestedGiveSongsTwice)
{
    Song("a.mp3");
    Song("sub/b.mp3");
    // Songs are not matched against those already in the library: two songs under an entry listed
    // twice make four.
    Scan(music + ";" + music + ";");
    EXPECT_EQ(SortedFiles(), (std::vector<std::string>{music + "a.mp3", music + "a.mp3",
                                                       music + "sub/b.mp3", music + "sub/b.mp3"}));
    ClearLibrary(library);
    // The first entry already reaches sub/b.mp3 as a direct subfolder, and the second lists it
    // again: one song plus twice the other makes three.
    Scan(music + ";" + music + "sub/");  // the last entry lacks its ";"
    EXPECT_EQ(SortedFiles(), (std::vector<std::string>{music + "a.mp3", music + "sub/b.mp3",
                                                       music + "sub/b.mp3"}));
}

TEST_F(LibraryScanTest, EntriesAreUsedUnchangedAsPatternPrefixes)
{
    Song("sub/b.mp3");
    // Begins with the entry's last part, "sub", but entry + name would read "subsubway.mp3", which
    // does not exist.
    Song("subway.mp3");
    // Without its final "/" the entry names the start of file names in the folder above, and
    // entry + name names no file: nothing is found.
    Scan(music + "sub;");
    EXPECT_EQ(library.SongCount, 0);
    Scan(temp.Path() + "/missing/;");
    EXPECT_EQ(library.SongCount, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(LibraryScanTest, EmptyEntryScansTheCurrentFolder)
{
    Song("here.mp3");
    Song("sub/below.mp3");
    // The working folder belongs to the whole process. The results are therefore collected first
    // and the folder is set back before they are compared.
    const std::string before = std::filesystem::current_path().string();
    ASSERT_EQ(::chdir(music.c_str()), 0);
    Scan(";;");  // the first entry is empty; then one character is left and ignored
    const auto onlyEmpty = SortedFiles();
    ClearLibrary(library);
    // The entries around the empty one name missing folders, so any song found can only come from
    // the empty entry.
    Scan("/nonexistent/;;" + temp.Path() + "/none/;");
    const auto emptyInMiddle = SortedFiles();
    ClearLibrary(library);
    // The second ";" at the end adds no empty entry. If it did, here.mp3 would turn up a second
    // time under its bare name.
    Scan(music + ";;");
    const auto emptyAtEnd = SortedFiles();
    ASSERT_EQ(::chdir(before.c_str()), 0);

    // An empty prefix leaves just the name, so songs found this way carry no folder in front.
    EXPECT_EQ(onlyEmpty, (std::vector<std::string>{"here.mp3", "sub/below.mp3"}));
    EXPECT_EQ(emptyInMiddle, (std::vector<std::string>{"here.mp3", "sub/below.mp3"}));
    EXPECT_EQ(emptyAtEnd, (std::vector<std::string>{music + "here.mp3", music + "sub/below.mp3"}));
}

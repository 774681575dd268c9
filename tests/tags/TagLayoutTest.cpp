// The block's layout: version bytes, padding of the texts, the setter rule, the layout a save
// chooses and the genre byte.
#include "tags/ID3v1.h"
#include "tests/support/TempFolder.h"
#include "tests/tags/TagFixtures.h"

#include <gtest/gtest.h>

using namespace tagtest;

namespace {

// These 28 characters fill bytes 97 to 124 exactly, which leaves bytes 125 and 126 free for the
// tests to set.
const std::string Comment28 = "abcdefghijklmnopqrstuvwxyz01";

class TagLayout : public testing::Test {
protected:
    // Reads a tag from a file that ends in the given block.
    TID3v1 Read(const std::string& block)
    {
        // The block must be 128 bytes long with its marker intact, since the helper itself expects
        // a tag to be found. The same file is overwritten by each call.
        const auto path = temp_.WriteFile("song.mp3", Audio(64) + block);
        TID3v1 tag;
        EXPECT_TRUE(tag.ReadFromFile(path));
        EXPECT_TRUE(tag.Exists());
        return tag;
    }
    // Saves the tag to a file without one and gives back the block written.
    std::string Save(TID3v1& tag)
    {
        // Starting from an untagged file forces the save to append: 200 + 128 = 328 bytes, with
        // the block beginning at offset 200.
        const auto path = temp_.WriteFile("song.mp3", Audio(200));
        EXPECT_TRUE(tag.SaveToFile(path));
        const std::string bytes = TempFolder::ReadFile(path);
        EXPECT_EQ(bytes.size(), 328u);
        return bytes.substr(200);
    }
    TempFolder temp_;
};

struct VersionCase {
    const char* name;
    unsigned char b125, b126;
    int version;
    uint8_t track;
    std::string comment;
};

TEST_F(TagLayout, Bytes125And126DecideVersionTrackAndComment)
{
    // In these cases version 2 takes a zero in byte 125 with a non-zero byte 126, or a blank in
    // byte 125 with anything but a blank in byte 126. That is why blank and zero gives version 2
    // with track 0. The track is the raw byte, so the digit '7' becomes 55. In version 1 both
    // bytes belong to the comment and are trimmed if they are padding.
    const VersionCase cases[] = {
        {"zero and 5", 0, 5, 2, 5, Comment28},
        {"zero and zero", 0, 0, 1, 0, Comment28},
        {"blank and digit 7", ' ', '7', 2, 55, Comment28},
        {"blank and blank", ' ', ' ', 1, 0, Comment28},
        {"blank and zero", ' ', 0, 2, 0, Comment28},
        {"two letters", 'X', 'Y', 1, 0, Comment28 + "XY"},
        {"letter and zero", 'X', 0, 1, 0, Comment28 + "X"},
        {"zero and letter", 0, 'Y', 2, 'Y', Comment28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block =
            BlockBuilder().Put(97, Comment28).Byte(125, c.b125).Byte(126, c.b126).Byte(127, 8);
        // The rule is checked twice, on the bare record and through a file, so that detection and
        // reading cannot drift apart.
        TID3v1Record record;
        std::copy(block.bytes.begin(), block.bytes.end(), record.Bytes.begin());
        EXPECT_EQ(DetectTagVersion(record), c.version);
        const TID3v1 tag = Read(block.bytes);
        EXPECT_EQ(tag.Version(), c.version);
        EXPECT_EQ(tag.Track(), c.track);
        EXPECT_EQ(tag.Comment(), c.comment);
        EXPECT_EQ(tag.GenreIndex(), 8);
    }
}

TEST_F(TagLayout, VersionOneCommentKeepsItsLastTwoBytes)
{
    // Without the two trailing letters the cut from 30 or 28 bytes would look the same.
    const auto block = BlockBuilder().Put(97, "a comment that fills thirty b.").bytes;
    // The text is exactly 30 bytes, which puts "b" in byte 125 and the full stop in byte 126. A
    // letter in byte 125 keeps this version 1.
    const TID3v1 tag = Read(block);
    EXPECT_EQ(tag.Version(), 1);
    EXPECT_EQ(tag.Comment(), "a comment that fills thirty b.");
}

struct PaddingCase {
    const char* name;
    std::string field;  // full width
    std::string text;
};

TEST_F(TagLayout, TrailingBytesUpTo32ArePaddingInEveryText)
{
    // Only bytes at the end count as padding, so leading blanks and an inner zero byte survive.
    // Where char is signed, 0xa0 is negative, and the trimming has to compare unsigned values or
    // it would drop that byte as below 32.
    const PaddingCase cases[] = {
        {"zero padded", "Song" + std::string(26, '\0'), "Song"},
        {"blank padded", "Song" + std::string(26, ' '), "Song"},
        {"mixed control padding", "Song\t\r\n \x1f" + std::string(21, '\0'), "Song"},
        {"zero byte inside kept", Bytes("ab\0cd", 5) + std::string(25, '\0'), Bytes("ab\0cd", 5)},
        {"leading blanks kept", "  Song" + std::string(24, ' '), "  Song"},
        {"full width", std::string(30, 'w'), std::string(30, 'w')},
        {"all padding", std::string(15, ' ') + std::string(15, '\0'), ""},
        {"high bytes kept", "Caf\xe9\xa0" + std::string(25, '\0'), "Caf\xe9\xa0"},
    };
    struct Field {
        size_t at;
        const std::string& (TID3v1::*get)() const;
    };
    // At offset 97 a full field also covers bytes 125 and 126. Each case puts two zeros, two
    // blanks or two letters there, so the block stays version 1 and all 30 bytes are read as
    // comment.
    const Field fields[] = {
        {3, &TID3v1::Title}, {33, &TID3v1::Artist}, {63, &TID3v1::Album}, {97, &TID3v1::Comment}};
    for (const auto& c : cases) {
        for (const auto& f : fields) {
            SCOPED_TRACE(std::string(c.name) + " at offset " + std::to_string(f.at));
            const TID3v1 tag = Read(BlockBuilder().Put(f.at, c.field).bytes);
            EXPECT_EQ((tag.*f.get)(), c.text);
        }
    }
    EXPECT_EQ(Read(BlockBuilder().Put(93, "87 \0").bytes).Year(), "87");
    // The year holds bytes 93 to 96 and the comment starts at 97, so the "x" must not leak into
    // the year.
    EXPECT_EQ(Read(BlockBuilder().Put(93, "'99").Put(97, "x").bytes).Year(), "'99");
    EXPECT_EQ(Read(BlockBuilder()
                       .Put(93, Bytes("1\0\0"
                                      "9",
                                      4))
                       .bytes)
                  .Year(),
              Bytes("1\0\0"
                    "9",
                    4));
}

struct SetterCase {
    const char* name;
    std::string input;
    std::string text;  // as a 30-character field keeps it
    std::string year;  // as the year keeps it
};

TEST(TagSetters, TrimTrailingPaddingThenCut)
{
    const std::string letters29(29, 'q');
    // Trimming comes first and is not repeated after the cut. In "blank at the cut" the 33
    // characters end in a letter, so nothing is trimmed, and the cut to 30 leaves a final blank
    // that must stay. Likewise "198 7" gives the year "198 ".
    const SetterCase cases[] = {
        {"blanks around a word", "  word  ", "  word", "  wo"},
        {"35 letters", std::string(35, 'z'), std::string(30, 'z'), "zzzz"},
        {"blank at the cut", letters29 + " abc", letters29 + " ", "qqqq"},
        {"control characters at the end", "word\r\n\t\0\0", "word", "word"},
        {"zero byte inside", Bytes("a\0b", 3), Bytes("a\0b", 3), Bytes("a\0b", 3)},
        {"five digits", "19995", "19995", "1999"},
        {"blank at the year's cut", "198 7", "198 7", "198 "},
        {"only padding", " \0 ", "", ""},
        {"empty", "", "", ""},
    };
    using Setter = void (TID3v1::*)(const std::string&);
    using Getter = const std::string& (TID3v1::*)() const;
    const std::pair<Setter, Getter> textFields[] = {{&TID3v1::SetTitle, &TID3v1::Title},
                                                    {&TID3v1::SetArtist, &TID3v1::Artist},
                                                    {&TID3v1::SetAlbum, &TID3v1::Album},
                                                    {&TID3v1::SetComment, &TID3v1::Comment}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TID3v1 tag;
        for (const auto& [set, get] : textFields) {
            (tag.*set)(c.input);
            EXPECT_EQ((tag.*get)(), c.text);
        }
        tag.SetYear(c.input);
        EXPECT_EQ(tag.Year(), c.year);
    }
    TID3v1 tag;
    tag.SetTrack(0);
    tag.SetTrack(255);
    // Index 200 lies beyond the 148 named genres and is still kept as given.
    tag.SetGenreIndex(200);
    EXPECT_EQ(tag.Track(), 255);
    EXPECT_EQ(tag.GenreIndex(), 200);
    EXPECT_FALSE(tag.Exists()) << "setters leave the read state alone";
    EXPECT_EQ(tag.Version(), 1);
}

TEST_F(TagLayout, SaveWritesEveryFieldAtItsOffset)
{
    TID3v1 tag;
    tag.SetTitle(std::string(30, 'T'));
    tag.SetArtist(Bytes("Ar\0tist", 7));
    tag.SetAlbum("  Album");
    tag.SetYear("1999");
    tag.SetComment("note");
    // The expected block leaves byte 127 at the builder's zero, so the genre has to be 0 for the
    // two to match.
    tag.SetGenreIndex(0);
    const auto expected = BlockBuilder()
                              .Put(3, std::string(30, 'T'))
                              .Put(33, Bytes("Ar\0tist", 7))
                              .Put(63, "  Album")
                              .Put(93, "1999")
                              .Put(97, "note");
    EXPECT_EQ(Save(tag), expected.bytes);
    const TID3v1 back = Read(expected.bytes);
    EXPECT_EQ(back.Title(), std::string(30, 'T'));
    EXPECT_EQ(back.Artist(), Bytes("Ar\0tist", 7));
    EXPECT_EQ(back.Album(), "  Album");
    EXPECT_EQ(back.GenreIndex(), 0);
}

TEST_F(TagLayout, TrackOverwritesTheCommentsLastTwoBytes)
{
    const std::string comment30 = Comment28 + "YZ";
    TID3v1 tag;
    tag.SetComment(comment30);
    // A track other than 0 selects the layout with a zero in byte 125 and the track in byte 126,
    // so "Y" and "Z" are missing from the block while the object keeps them.
    tag.SetTrack(3);
    const std::string block = Save(tag);
    EXPECT_EQ(block.substr(97, 28), Comment28);
    EXPECT_EQ(block[125], '\0');
    EXPECT_EQ(block[126], '\3');
    const TID3v1 back = Read(block);
    EXPECT_EQ(back.Version(), 2);
    EXPECT_EQ(back.Track(), 3);
    EXPECT_EQ(back.Comment(), Comment28);
    EXPECT_EQ(tag.Comment(), comment30) << "saving leaves the object alone";
}

TEST_F(TagLayout, TrackZeroWritesTheWholeCommentEvenWhenItReadsBackAsATrack)
{
    // 29th character a blank, 30th the digit 7: written in the 1.0 layout, read as 1.1.
    const std::string comment =
        "abcdefghijklmnopqrstuvwxy  "
        "\t "
        "7";
    TID3v1 tag;
    tag.SetComment(comment);
    const std::string block = Save(tag);
    EXPECT_EQ(block.substr(97, 30), comment);
    const TID3v1 back = Read(block);
    // Byte 125 is a blank and byte 126 is '7', which reads as version 2 with track 55. The comment
    // is then cut to 28 bytes, that is 25 letters, two blanks and a tab, and trimming leaves the
    // 25 letters.
    EXPECT_EQ(back.Version(), 2);
    EXPECT_EQ(back.Track(), 55);
    EXPECT_EQ(back.Comment(), "abcdefghijklmnopqrstuvwxy");
}

TEST_F(TagLayout, GenreByteIsWrittenAndReadUnchanged)
{
    // 147 is the last named genre and 148 the first number without a name; neither side of that
    // border may be altered on the way to the file or back.
    for (int genre : {0, 147, 148, 200, 254, 255}) {
        SCOPED_TRACE(genre);
        TID3v1 tag;
        tag.SetGenreIndex(static_cast<uint8_t>(genre));
        const std::string block = Save(tag);
        // Without the cast, a byte such as 200 would compare as negative where char is signed.
        EXPECT_EQ(static_cast<unsigned char>(block[127]), genre);
        EXPECT_EQ(Read(block).GenreIndex(), genre);
    }
}

}  // namespace

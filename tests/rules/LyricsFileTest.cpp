/*
 * Checks how lines of a lyrics file split into a seven-digit stamp and a text, how artist and
 * title become a file name, and how that name is looked up on disk. The pieces build on each
 * other: the artist key is the first half of the file name, and that name is what both lookups
 * search for in the lyrics folder below the program folder. Pure string rules run from tables,
 * while reading and lookup use real files in a temporary folder made fresh for the test or the
 * case.
 */
#include "player/rules/LyricsFile.h"

#include "platform/core/Exceptions.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(LyricsLine, StampAndShownText)
{
    struct Case {
        const char* name;
        std::string line;
        bool timed;
        int stamp;
        std::string text;
    };
    // Longer than the 200-character limit, so the cut shows in the result.
    const std::string long300(300, 'w');
    // The text starts at the ninth character whether or not the line is timed. In "000150 Hello"
    // the first eight characters are six digits, the blank and the H, which leaves "ello";
    // "[Chorus]" is exactly eight long and leaves nothing. The byte-order mark takes three of the
    // eight bytes, so "00015" goes with it and "00 Hi" remains.
    const Case cases[] = {
        {"stamp, blank, text", "0001500 Hello again", true, 1500, "Hello again"},
        {"zero stamp", "0000000 Start", true, 0, "Start"},
        {"largest stamp", "9999999 End", true, 9999999, "End"},
        {"stamp and blank, no text", "0001500 ", true, 1500, ""},
        {"stamp alone", "0001500", true, 1500, ""},
        {"eighth character skipped whatever it is", "0001500Hello", true, 1500, "ello"},
        {"eight digits: seven give the stamp", "12345678 text", true, 1234567, " text"},
        {"text cut to 200", "0000001 " + long300, true, 1, std::string(200, 'w')},
        {"six digits", "000150 Hello", false, 0, "ello"},
        {"letter among the digits", "00a1500 Hello", false, 0, "Hello"},
        {"sign before the digits", "-001500 Hello", false, 0, "Hello"},
        {"blank before the digits", " 001500 Hello", false, 0, "Hello"},
        {"byte-order mark before the stamp",
         "\xEF\xBB\xBF"
         "0001500 Hi",
         false, 0, "00 Hi"},
        {"heading", "[Chorus]", false, 0, ""},
        {"empty", "", false, 0, ""},
    };
    for (const auto& c : cases) {
        // LyricStamp gives 0 both for a line without a stamp and for "0000000", so IsTimedLine is
        // what tells the two apart.
        EXPECT_EQ(IsTimedLine(c.line), c.timed) << c.name;
        EXPECT_EQ(LyricStamp(c.line), c.stamp) << c.name;
        EXPECT_EQ(LyricText(c.line), c.text) << c.name;
    }
}

TEST(LyricsName, ArtistKey)
{
    // The first accent literal is split because a hex escape takes every hex digit that follows:
    // "\xC9C" would be read as one escape.
    const std::pair<std::string, std::string> cases[] = {
        {"The Night Owls", "night owls"},
        {"THE NIGHT OWLS", "night owls"},
        {"Theatre of Ice", "theatre of ice"},  // no blank after the first three letters
        {"The", "the"},                        // too short to lose "the "
        {"The ", ""},
        {"The  Owls", " owls"},                // only one blank goes with "the"
        {"The The", "the"},                    // removed once
        {"Band The Great", "band the great"},  // only at the start
        {" The Owls", " the owls"},            // nothing is trimmed
        {"\xC9"
         "COLE \xC0 Paris",
         "\xC9"
         "cole \xC0 paris"},  // accents keep their case
        {"Caf\xE9 Noir", "caf\xE9 noir"},
    };
    for (const auto& [artist, key] : cases) EXPECT_EQ(ArtistKey(artist), key) << artist;
}

TEST(LyricsName, FileNameInLyricsFolder)
{
    struct Case {
        std::string artist, title;
        // No value means that no name may be made, because a separator or a zero byte in either
        // part would lead to another file.
        std::optional<std::string> name;  // below "/prog/lyrics/"
    };
    // The explicit length 9 counts "Cut", the zero byte and "Short"; without it the string would
    // end at the zero byte and the case would test plain "Cut".
    const Case cases[] = {
        {"The Night Owls", "Blue Harbour", "night owls - blue harbour.lyr"},
        {"\xC9toile", "\xC0 BIENT\xD4T Soon", "\xC9toile - \xC0 bient\xD4t soon.lyr"},
        {"<unknown>", "<unknown>", "<unknown> - <unknown>.lyr"},
        {"", "", " - .lyr"},
        {"Dots", "..", "dots - ...lyr"},
        {"AC/DC", "Thunder", std::nullopt},
        {"AC\\DC", "Thunder", std::nullopt},
        {"Band", "Either/Or", std::nullopt},
        {"Band", "Either\\Or", std::nullopt},
        {"Band", std::string("Cut\0Short", 9), std::nullopt},  // the file system would cut it
    };
    for (const auto& c : cases) {
        auto expected = c.name ? std::optional("/prog/lyrics/" + *c.name) : std::nullopt;
        EXPECT_EQ(LyricsFileName("/prog", c.artist, c.title), expected)
            << c.artist << "|" << c.title;
    }
}

TEST(LyricsFile, ReadsLinesByteForByte)
{
    TempFolder temp;
    // Holds a mark, an empty line, a byte that is not UTF-8 and a last line without an end, so
    // each of them has to survive the reading.
    const auto path = temp.WriteFile("a.lyr",
                                     "\xEF\xBB\xBF"
                                     "0000100 first\r\n\r\n0000200 caf\xE9\r\n0000300 last");
    const auto lines = ReadLyricsFile(path);
    ASSERT_EQ(lines, (std::vector<std::string>{"\xEF\xBB\xBF"
                                               "0000100 first",
                                               "", "0000200 caf\xE9", "0000300 last"}));
    // The mark stays in the first line as three bytes, so its stamp no longer stands at the start.
    EXPECT_FALSE(IsTimedLine(lines[0]));
    EXPECT_TRUE(IsTimedLine(lines[3]));

    // An empty file gives no lines at all, not one empty line; a missing file raises instead of
    // looking empty.
    EXPECT_TRUE(ReadLyricsFile(temp.WriteFile("empty.lyr", "")).empty());
    EXPECT_THROW(ReadLyricsFile(temp / "missing.lyr"), EInOutError);
}

// Both lookups must agree: the song start uses FindLyricsFile, the library rebuild the folder.
TEST(LyricsFile, FoundIgnoringCaseExactNamePreferred)
{
    struct Case {
        const char* name;
        std::vector<std::string> files;  // in the lyrics folder
        std::string artist, title;
        std::optional<std::string> found;
    };
    // Two names that differ in case need a case-sensitive file system to exist side by side. In
    // byte order "N" (0x4E) comes before "n" (0x6E), so "Night owls" beats "night Owls" although
    // it was written second.
    const Case cases[] = {
        {"made name",
         {"night owls - blue harbour.lyr"},
         "The Night Owls",
         "Blue Harbour",
         "night owls - blue harbour.lyr"},
        {"server's spelling",
         {"Night Owls - Blue Harbour.LYR"},
         "THE NIGHT OWLS",
         "blue harbour",
         "Night Owls - Blue Harbour.LYR"},
        {"exact name wins over a case variant",
         {"Night Owls - Blue Harbour.lyr", "night owls - blue harbour.lyr"},
         "The Night Owls",
         "Blue Harbour",
         "night owls - blue harbour.lyr"},
        {"of two variants the first in byte order",
         {"night Owls - blue harbour.lyr", "Night owls - blue harbour.lyr"},
         "The Night Owls",
         "Blue Harbour",
         "Night owls - blue harbour.lyr"},
        {"accents are not folded", {"\xC9toile - x.lyr"}, "\xE9toile", "x", std::nullopt},
        {"other song", {"night owls - other.lyr"}, "The Night Owls", "Blue Harbour", std::nullopt},
        {"backslash in the artist, file of that name present",
         {"ac\\dc - thunder.lyr"},
         "AC\\DC",
         "Thunder",
         std::nullopt},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so files of an earlier case cannot be found.
        TempFolder program;
        program.MakeFolder("lyrics");
        for (const auto& file : c.files) program.WriteFile("lyrics/" + file, "0000000 x\r\n");
        const auto expected =
            c.found ? std::optional(program / ("lyrics/" + *c.found)) : std::nullopt;
        EXPECT_EQ(FindLyricsFile(program.Path(), c.artist, c.title), expected) << c.name;
        // Made after the files are written, so they are there whenever the folder is listed.
        const TLyricsFolder folder(program.Path());
        EXPECT_EQ(folder.Find(c.artist, c.title), expected) << c.name;
        EXPECT_EQ(folder.Exists(c.artist, c.title), expected.has_value()) << c.name;
    }
}

TEST(LyricsFile, NoLyricsFolderFindsNothing)
{
    TempFolder program;
    // The right name in the wrong place: a search of the program folder itself would find it.
    program.WriteFile("night owls - blue harbour.lyr", "");  // beside, not in lyrics/
    EXPECT_EQ(FindLyricsFile(program.Path(), "The Night Owls", "Blue Harbour"), std::nullopt);
    EXPECT_FALSE(TLyricsFolder(program.Path()).Exists("The Night Owls", "Blue Harbour"));
}

}  // namespace

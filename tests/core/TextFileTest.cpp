/*
 * Pins down the exact behaviour of the text file routines, the file mask matching and the ASCII
 * text helpers. Most tests run a table of inputs through one loop and print the failing input or
 * case name, so a new rule is usually one more row. The file tests work on real files in a
 * TempFolder. Bytes above 127 appear throughout to show that only ASCII letters are matched
 * without regard to case.
 */
#include "platform/core/AsciiText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct ReadCase {
    const char* name;
    // A std::string, not a char pointer, so that a case can carry a zero byte.
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(TextFile, ReadsLinesByTheProgramsRules)
{
    // Literals are split after \x1a because a hex escape would swallow the following b as another
    // digit. The zero byte case passes its length, 4, as the text would otherwise stop at the
    // zero.
    const ReadCase cases[] = {
        {"empty", "", {}},
        {"lf", "a\nb\n", {"a", "b"}},
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"no final end", "a\r\nb", {"a", "b"}},
        {"lone cr dropped", "a\rb\r\nc", {"ab", "c"}},
        {"ctrl-z at line start ends", "a\r\n\x1a" "b\r\nc", {"a"}},
        {"ctrl-z inside a line kept", "a\x1a" "b\r\n", {"a\x1a" "b"}},
        {"empty lines", "\r\n\r\nx", {"", "", "x"}},
        {"zero byte kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        const auto path = temp.WriteFile("f.txt", c.bytes);
        EXPECT_EQ(ReadTextLines(path), c.lines) << c.name;
    }
}

TEST(TextFile, WritesCrLfAndReplacesWholeFile)
{
    TempFolder temp;
    // The old text is 28 bytes and the new one 8, so a write that did not truncate would leave a
    // tail behind.
    const auto path = temp.WriteFile("f.txt", "old content that is longer\r\n");
    WriteTextLines(path, {"x", "", "y"});
    EXPECT_EQ(TempFolder::ReadFile(path), "x\r\n\r\ny\r\n");
}

TEST(TextFile, FailedWriteKeepsOldFileAndRaises)
{
    TempFolder temp;
    // A plain file cannot serve as a parent folder, so this path cannot be created whatever the
    // user's rights.
    const auto blocker = temp.WriteFile("plain", "file");
    EXPECT_THROW(WriteTextLines(blocker + "/under-a-file.txt", {"x"}), EInOutError);
    // A folder already holds the target name; the write must raise and leave the folder standing.
    const auto folder = temp.MakeFolder("folder-in-place");
    EXPECT_THROW(WriteTextLines(folder, {"x"}), EInOutError);
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_THROW(ReadTextLines(temp / "missing.txt"), EInOutError);
    // A read that fails is an error, not an empty file.
    EXPECT_THROW(ReadTextLines("/proc/self/mem"), EInOutError);
}

TEST(FileSystem, MasksIgnoreAsciiCase)
{
    // The mask "*." matches only names without a dot, so "noext" fits and "x.mp3" does not.
    struct {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"song.mp3", "*.mp3", true},   {"SONG.MP3", "*.mp3", true}, {"song.mp3x", "*.mp3", false},
        {"a.mp2", "*.mp?", true},      {"data1.jpg", "data*.*", true}, {"Data.txt", "data*.*", true},
        {"x.mp3", "*.", false},        {"noext", "*.", true},       {"\xc9.mp3", "*.MP3", true},
        {"\xe9", "\xc9", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(AsciiText, NumberConversion)
{
    // Leading blanks are accepted, but not a tab or a trailing blank. Hex may fill all 32 bits, so
    // $FFFFFFFF gives -1, while decimal 2147483648 is out of range and gives no value.
    struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"12", 12},           {"  12", 12},       {"-5", -5},           {"+7", 7},
        {"$1F", 31},          {"0x10", 16},       {"x10", 16},          {"12 ", std::nullopt},
        {"", std::nullopt},   {"1a", std::nullopt}, {"2147483647", 2147483647},
        {"2147483648", std::nullopt}, {"-2147483648", -2147483647 - 1}, {"$FFFFFFFF", -1},
        {"\t1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TryStrToInt(c.text), c.value) << c.text;
    EXPECT_THROW(StrToInt("abc"), EConvertError);
}

TEST(AsciiText, CaseTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(UpperCaseAscii("abz\xe9"), "ABZ\xe9");
    EXPECT_EQ(LowerCaseAscii("ABZ\xc9"), "abz\xc9");
    EXPECT_TRUE(SameTextAscii("The Band", "tHE bAND"));
    EXPECT_FALSE(SameTextAscii("\xe9", "\xc9"));
    EXPECT_LT(CompareBytes("A", "AB"), 0);
    // Bytes must compare as unsigned: 0xE9 is 233, above 'z' at 122, but as a signed char it would
    // be negative and sort first.
    EXPECT_GT(CompareBytes("\xe9", "z"), 0);
    // The length 7 keeps the leading zero byte in the input; both ends are trimmed and the inner
    // blank stays.
    EXPECT_EQ(TrimControl(std::string("\0 a b \t", 7)), "a b");
}

}  // namespace

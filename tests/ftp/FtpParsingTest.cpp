// The pure routines that read what a server sends: replies, PASV addresses, name listings,
// and the judgement of listed names as local file names.
#include "platform/ftp/FtpListing.h"
#include "platform/ftp/FtpReply.h"

#include <gtest/gtest.h>

namespace {

using TState = TFtpReplyAssembler::TState;

// One row feeds its lines in order to a fresh assembler and gives what must hold after the last of
// them.
struct ReplyCase {
    const char* name;
    std::vector<std::string> lines;
    TState state;  // after the last line
    // Stays 0 when the first line is already refused, as for "620 x".
    int code;
    // A refused line is not counted: "220 a" then "220 b" ends Malformed with 1 line taken.
    int linesTaken;  // lines that belong to the reply
};

TEST(FtpReplyAssembly, FollowsTheRulesOfSingleAndMultiLineReplies)
{
    // A dash after the code opens a reply that only the same code, followed by a blank or by
    // nothing, can end. So "150-a", "226 b" still needs more with both lines kept, while "211-a",
    // "211" is complete.
    const ReplyCase cases[] = {
        {"single line", {"220 Ready"}, TState::Complete, 220, 1},
        {"code alone", {"200"}, TState::Complete, 200, 1},
        {"multi-line", {"230-Welcome", "230-More", "230 End"}, TState::Complete, 230, 3},
        {"inner lines may hold anything",
         {"220-Hi", " 220 indented", "220x", "331 other code", "", "220 Ready"},
         TState::Complete,
         220,
         6},
        {"ends only with the same code", {"150-a", "226 b"}, TState::NeedMore, 150, 2},
        {"inner line with the code and a dash goes on",
         {"220-a", "220-b"},
         TState::NeedMore,
         220,
         2},
        {"multi-line may end with the code alone", {"211-a", "211"}, TState::Complete, 211, 2},
        {"not a reply", {"hello"}, TState::Malformed, 0, 0},
        {"code out of range", {"620 x"}, TState::Malformed, 0, 0},
        {"first digit 0", {"099 x"}, TState::Malformed, 0, 0},
        {"short", {"22"}, TState::Malformed, 0, 0},
        {"letter after the code", {"220Ready"}, TState::Malformed, 0, 0},
        {"line after the end", {"220 a", "220 b"}, TState::Malformed, 220, 1},
        {"line too long",
         {"220 " + std::string(MaxFtpReplyLineLength, 'x')},
         TState::Malformed,
         0,
         0},
    };
    for (const auto& c : cases) {
        TFtpReplyAssembler assembler;
        TState state = TState::NeedMore;
        // Only the state after the last line is kept. Lines go on being added after Complete,
        // which is how the row with a line after the end gets its Malformed while code 220 stays
        // readable.
        for (const auto& line : c.lines) state = assembler.AddLine(line);
        EXPECT_EQ(state, c.state) << c.name;
        EXPECT_EQ(assembler.Reply().Code, c.code) << c.name;
        EXPECT_EQ(assembler.Reply().Lines.size(), static_cast<std::size_t>(c.linesTaken)) << c.name;
    }
}

TEST(FtpReplyAssembly, BoundsTheLinesOfOneReply)
{
    TFtpReplyAssembler assembler;
    assembler.AddLine("220-start");
    TState state = TState::NeedMore;
    // With the opening line already in, up to MaxFtpReplyLines more are added, one line past the
    // bound in total. The loop ends early at the first state other than NeedMore, so Malformed
    // can't be overwritten by a later call.
    for (std::size_t i = 1; i <= MaxFtpReplyLines && state == TState::NeedMore; ++i)
        state = assembler.AddLine("more");
    EXPECT_EQ(state, TState::Malformed);
}

TEST(FtpReplyAssembly, TextIsTheLinesAsSent)
{
    TFtpReplyAssembler assembler;
    for (const char* line : {"550-No such file", "  details", "550 End"}) assembler.AddLine(line);
    // Lines are joined by "\n" with none after the last, and the leading blanks of inner lines
    // survive.
    EXPECT_EQ(assembler.Reply().Text(), "550-No such file\n  details\n550 End");
}

// Host and port are compared only in valid rows; the others fill them with placeholders.
struct PasvCase {
    const char* text;
    bool valid;
    const char* host;
    int port;
};

TEST(FtpPasvAddress, TakesTheSixNumbersInParenthesesOrAfterTheLastBlank)
{
    // The port is the fifth number times 256 plus the sixth, so 195,80 gives 49920 + 80 = 50000.
    // Of two groups in parentheses the first counts. Refused are a number above 255, one of four
    // digits such as 0001, port 0, a parenthesis that is never closed, and, without parentheses, a
    // full stop after the last number.
    const PasvCase cases[] = {
        {"227 Entering Passive Mode (127,0,0,1,195,80).", true, "127.0.0.1", 195 * 256 + 80},
        {"227 Entering Passive Mode ( 10, 1, 2, 3, 0, 21 )", true, "10.1.2.3", 21},
        {"227 Entering Passive Mode 192,168,0,7,4,1", true, "192.168.0.7", 1025},
        {"227 Entering Passive Mode 192,168,0,7,4,1  ", true, "192.168.0.7", 1025},
        {"227-Passive\n227 Address follows 1,2,3,4,255,255", true, "1.2.3.4", 65535},
        {"227 (1,2,3,4,5,6) and (9,9,9,9,9,9)", true, "1.2.3.4", 5 * 256 + 6},
        {"227 Entering Passive Mode", false, "", 0},
        {"227 Entering Passive Mode (127,0,0,1,195)", false, "", 0},
        {"227 Entering Passive Mode (127,0,0,1,195,80,1)", false, "", 0},
        {"227 Entering Passive Mode (127,0,0,256,1,1)", false, "", 0},
        {"227 Entering Passive Mode (127,0,0,1,0,0)", false, "", 0},
        {"227 Entering Passive Mode (127,0,0,1,1,1", false, "", 0},
        {"227 Entering Passive Mode (127,0,0,-1,1,1)", false, "", 0},
        {"227 Entering Passive Mode (127,0,0,0001,1,1)", false, "", 0},
        {"227 Entering Passive Mode 127,0,0,1,195,80.", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto address = ParsePasvAddress(c.text);
        // ASSERT ends the whole test on a mismatch, so the lines below read an address only where
        // both the row and the parser say there is one.
        ASSERT_EQ(address.has_value(), c.valid) << c.text;
        if (!address) continue;
        EXPECT_EQ(address->Host, c.host) << c.text;
        EXPECT_EQ(address->Port, c.port) << c.text;
    }
}

TEST(FtpNameListing, OneNamePerLineEndedByCrLfOrCrOrLf)
{
    using Names = std::vector<std::string>;
    // The row with a NUL gives its lengths, 11 bytes with the line feed and 10 without, because a
    // string built from the bare literal would stop at the NUL. That byte must stay inside the
    // name, and so must leading and trailing blanks.
    const std::pair<std::string, Names> cases[] = {
        {"", {}},
        {"a.lyr\r\nb.lyr\r\n", {"a.lyr", "b.lyr"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"  name with blanks  \r\n", {"  name with blanks  "}},
        {std::string("nul\0inside\n", 11), {std::string("nul\0inside", 10)}},
    };
    for (const auto& [data, names] : cases) EXPECT_EQ(SplitNameListing(data), names) << data;
}

// A listing arrives in pieces that may cut a CR LF apart: every cut gives the names of the
// whole.
TEST(FtpNameListing, PiecesGiveTheNamesOfTheWhole)
{
    // Holds all three line ends, empty lines in a row and a last line without an end. It is 20
    // bytes long and splits into eight names: a, bb, c, three empty ones, dd and last.
    const std::string listing = "a\r\nbb\rc\n\r\n\r\rdd\r\nlast";
    for (std::size_t first = 0; first <= listing.size(); ++first) {
        // Starting at first includes an empty middle piece. When a cut falls between CR and LF,
        // the parser must remember the CR across calls, or the LF opening the next piece would add
        // an empty name.
        for (std::size_t second = first; second <= listing.size(); ++second) {
            TNameListingParser parser;
            parser.Add(std::string_view(listing).substr(0, first));
            parser.Add(std::string_view(listing).substr(first, second - first));
            parser.Add(std::string_view(listing).substr(second));
            // Finish comes before Names because "last" has no line end to complete it; only the
            // end of the input does.
            ASSERT_EQ(parser.Finish(), TNameListingParser::TState::Ok);
            EXPECT_EQ(parser.Names(), SplitNameListing(listing)) << first << " " << second;
        }
    }
}

TEST(FtpNameListing, BoundsTheBytesAndTheNames)
{
    using TState = TNameListingParser::TState;
    struct Case {
        std::string listing;
        std::size_t maxBytes, maxNames;
        TState state;
    };
    // Both bounds are inclusive: the first listing has exactly 6 bytes and 2 names and passes,
    // while the same bytes with a limit of 5 fail.
    const Case cases[] = {
        {"a\r\nb\r\n", 6, 2, TState::Ok},
        {"a\r\nb\r\n", 5, 2, TState::TooManyBytes},
        {"a\r\nb\r\nc", 7, 2, TState::TooManyNames},  // the last line without its end counts
        {"a\r\nb\r\nc\r\n", 100, 2, TState::TooManyNames},
        {"a\r\n\r\n", 100, 1, TState::TooManyNames},  // an empty line is a name too
    };
    for (const auto& c : cases) {
        TNameListingParser parser(c.maxBytes, c.maxNames);
        // Single bytes put a piece border at every position, and bytes keep coming after a bound
        // is passed, so Finish must still report the bound that was broken.
        for (const char byte : c.listing) parser.Add(std::string_view(&byte, 1));
        EXPECT_EQ(parser.Finish(), c.state) << c.listing;
        // Holds for the failing rows too: the name that breaks the bound must not be stored.
        EXPECT_LE(parser.Names().size(), c.maxNames) << c.listing;
    }
}

TEST(FtpNameListing, OnlySafeNamesNameLocalFiles)
{
    // Dots are refused only when they are the whole name or come with a separator, so
    // "wait....lyr" passes. Both slash and backslash count as separators. Control bytes, NUL and
    // 0x7f are refused, but a byte above that such as 0xe9 is accepted, so names need not be
    // ASCII.
    const std::pair<std::string, bool> cases[] = {
        {"beatles - yesterday.lyr", true},
        {"Beatles - Yesterday.LYR", true},
        {"data1.jpg", true},
        {"abba - wait....lyr", true},
        {".hidden", true},
        {"caf\xe9.lyr", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x.lyr", false},
        {"a/b.lyr", false},
        {"/etc/passwd", false},
        {"a\\b.lyr", false},
        {"..\\x.lyr", false},
        {std::string("nul\0.lyr", 8), false},
        {"tab\t.lyr", false},
        {"bell\x07.lyr", false},
        {"esc\x1b[2J.lyr", false},
        {"del\x7f.lyr", false},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(IsSafeLocalFileName(name), safe) << name;
}

TEST(FtpMaskSecret, ReplacesEveryOccurrence)
{
    // The mask has four stars for a secret of two letters, so its length does not follow the
    // secret's.
    EXPECT_EQ(MaskSecret("530 bad password pw for pw", "pw"), "530 bad password **** for ****");
    EXPECT_EQ(MaskSecret("530 Login incorrect.", "secret"), "530 Login incorrect.");
    EXPECT_EQ(MaskSecret("530 Login incorrect.", ""), "530 Login incorrect.");
}

}  // namespace

// The byte-text boundary: 1252 decoding and encoding, paths, layout colours.
#include <gtest/gtest.h>
#include <QStringDecoder>

#include "platform/ui/QtText.h"

namespace {

// Checks the conversions between byte strings and Qt's types against fixed values and, for
// decoding, against the platform's own converter. The helper supplies all 256 byte values in
// order, the zero byte first, to the round trip and to the converter comparison. Display text,
// file paths and colours have separate conversions, so each has its own test.
std::string AllBytes()
{
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(QtText, EveryByteSurvivesTheRoundTrip)
{
    const std::string bytes = AllBytes() + "Tom & Jerry &&";
    const QString text = ToQt(bytes);
    EXPECT_EQ(text.size(), static_cast<qsizetype>(bytes.size()));  // one character per byte
    EXPECT_EQ(FromQt(text), bytes);
}

TEST(QtText, DecodesAsWindows1252)
{
    struct Case {
        unsigned char byte;
        char16_t expected;
    };
    const Case cases[] = {
        {'A', u'A'},    {'&', u'&'},    {0x80, 0x20AC}, {0x81, 0x0081}, {0x85, 0x2026},
        {0x8A, 0x0160}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        const QString text = ToQt(std::string(1, static_cast<char>(c.byte)));
        EXPECT_EQ(text, QString(QChar(c.expected))) << "byte " << int(c.byte);
    }
    // Where the platform has a 1252 converter, the table agrees with it on every byte.
    QStringDecoder platform("Windows-1252");
    if (platform.isValid()) {
        const std::string bytes = AllBytes();
        // The length is given explicitly because the data begins with a zero byte.
        const QString expected = platform(QByteArray(bytes.data(), 256));
        EXPECT_EQ(ToQt(bytes), expected);
    }
}

// U+0080 has no byte of its own, as byte 80 stands for the euro sign, so it becomes "?". A
// surrogate pair also gives a single "?", not one for each half.
TEST(QtText, EncodesUnmappableCharactersAsQuestionMarks)
{
    struct Case {
        const char* name;
        QString text;
        std::string expected;
    };
    const Case cases[] = {
        {"euro and quotes", QString::fromUtf8("\u20AC \u201Cx\u201D"), "\x80 \x93x\x94"},
        {"latin-1 letters", QString::fromUtf8("caf\u00E9 \u00FF"), "caf\xE9 \xFF"},
        {"CJK", QString::fromUtf8("a\u4E2Db"), "a?b"},
        {"outside the BMP is one character", QString::fromUtf8("a\U0001F600b"), "a?b"},
        {"C1 control 1252 redefines", QString(QChar(0x0080)), "?"},
        {"lone surrogate", QString(QChar(0xD800)), "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(FromQt(c.text), c.expected) << c.name;
}

// The bytes C3 B6 must become the one character U+00F6. Decoded as 1252 they would turn into two
// characters and the path would no longer match the disk.
TEST(QtText, PathsUseTheFileSystemEncoding)
{
    const std::string path = "/music/Bj\xC3\xB6rk/01 & more.mp3";  // UTF-8 on disk
    EXPECT_EQ(PathToQt(path), QString::fromUtf8("/music/Bj\u00F6rk/01 & more.mp3"));
    EXPECT_EQ(PathFromQt(PathToQt(path)), path);
}

// 9628562 is hexadecimal 92EB92, so red is 146, green 235 and blue 146. The two single-colour
// cases, 0000FF and FF0000, would catch swapped ends.
TEST(QtText, DelphiColoursHoldRedInTheLowByte)
{
    struct Case {
        int bgr;
        int red, green, blue;
    };
    const Case cases[] = {
        {9628562, 146, 235, 146}, {4542783, 63, 81, 69}, {0, 0, 0, 0},
        {0x0000FF, 255, 0, 0},    {0xFF0000, 0, 0, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DelphiColor(c.bgr), QColor(c.red, c.green, c.blue)) << c.bgr;
    }
}

}  // namespace

/*
 * Converts between single-byte program text, Qt strings, file-system path bytes and packed
 * colours. Text maps one byte to one QChar, while paths go through Qt's file name conversion.
 */
#include "platform/ui/QtText.h"

#include <QFile>

#include <array>

namespace {

// Windows-1252 bytes 0x80..0x9F. The undefined ones keep their C1 control code point, as the
// platform's own converter does, so they survive a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// U+201C sits at index 19 of the table and becomes 0x93. A character found in neither range nor
// table becomes '?'.
char EncodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

QString ToQt(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and miss the
        // table range.
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

std::string FromQt(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;  // one character beyond the BMP: one '?'
            bytes += '?';
            continue;
        }
        bytes += EncodeChar(c.unicode());
    }
    return bytes;
}

QString PathToQt(const std::string& path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromQt(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString ShownPath(std::string_view path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    const QString shown = QFile::decodeName(bytes);
    // Bytes that do not survive decoding and encoding again are not valid in the file system's
    // encoding, so they are shown as Windows-1252 instead.
    return QFile::encodeName(shown) == bytes ? shown : ToQt(path);
}

QColor DelphiColor(int bgr)
{
    // Red is in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the lower
    // 24 are ignored.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

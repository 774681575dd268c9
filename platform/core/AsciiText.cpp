/*
 * Changes, compares, trims and converts single-byte text without using the locale, so bytes from
 * 128 up are never treated as letters. The functions share no state and leave their input alone,
 * handing back a new string or value. Number reading has one parser, TryStrToInt, which reports
 * bad text as an empty optional; StrToInt only turns that into an exception.
 */
#include "platform/core/AsciiText.h"

#include "platform/core/Exceptions.h"

#include <cstdint>

namespace {
// The parameter is unsigned because a byte such as 0xE9 may be negative as a plain char and would
// then pass the test and be trimmed.
bool IsControlOrBlank(unsigned char c) { return c <= 32; }
}  // namespace

std::string UpperCaseAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string LowerCaseAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool SameTextAscii(std::string_view a, std::string_view b)
{
    // Folding ASCII case never changes the length, so texts of different length cannot be equal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

int CompareBytes(std::string_view a, std::string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // As unsigned values 0xE9 sorts after "z", whether or not plain char is signed on the
        // platform.
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string TrimControl(std::string_view text)
{
    // The kept part is [begin, end). For a text of blanks only, the first loop moves begin up to
    // end, the second stops at once and the result is empty.
    size_t begin = 0, end = text.size();
    while (begin < end && IsControlOrBlank(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && IsControlOrBlank(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string TrimControlRight(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && IsControlOrBlank(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(0, end));
}

std::optional<int> TryStrToInt(std::string_view text)
{
    // Only spaces are skipped here; a leading tab makes the text invalid.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // The prefix comes after the sign, so "-$10" reads as -16. A lone "0" matches neither prefix
    // form and stays decimal.
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Nothing is left to read in "", "-", "$" or "0x", so none of them is a number.
    if (i == text.size()) return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so value stays below 2^32 and the next multiplication by 16
        // cannot overflow 64 bits, however long the text is.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    if (base == 16) {
        // Hexadecimal texts give the 32-bit pattern, so $FFFFFFFF reads as -1.
        const auto bits = static_cast<uint32_t>(value);
        const auto pattern = static_cast<int32_t>(bits);
        // Negated in 64 bits because the negative of -2147483648 does not fit in 32. "-$FFFFFFFF"
        // gives 1, the negative of -1.
        return negative ? static_cast<int>(-static_cast<int64_t>(pattern)) : pattern;
    }
    if (negative) {
        // The negative range reaches one further than the positive: "-2147483648" is accepted,
        // "2147483648" is not.
        if (value > 2147483648ull) return std::nullopt;
        return static_cast<int>(-static_cast<int64_t>(value));
    }
    if (value > 2147483647ull) return std::nullopt;
    return static_cast<int>(value);
}

int StrToInt(std::string_view text)
{
    // Tests whether a number was read, not its value, so "0" returns 0 and does not raise.
    if (auto value = TryStrToInt(text)) return *value;
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

std::string IntToStr(long long value) { return std::to_string(value); }

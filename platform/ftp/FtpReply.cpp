/*
 * Turns the text of a control connection into replies and data addresses. TFtpReplyAssembler takes
 * one line at a time, has ParseFtpReplyLine read its code, and keeps its state between calls until
 * the reply is complete or malformed. The joined text of a finished reply can then go to
 * ParsePasvAddress, and MaskSecret hides a secret in text meant for display.
 */
#include "platform/ftp/FtpReply.h"

namespace {
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Exactly six decimal numbers 0..255 separated by commas, blanks allowed around each.
std::optional<TFtpDataAddress> ParseSixNumbers(std::string_view text)
{
    int numbers[6];
    std::size_t pos = 0;
    for (int i = 0; i < 6; ++i) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        const std::size_t start = pos;
        int value = 0;
        // Stopping after three digits keeps value below 1000. A fourth digit is then met where a
        // comma or the end must stand, and the text is refused.
        while (pos < text.size() && IsDigit(text[pos]) && pos - start < 3)
            value = value * 10 + (text[pos++] - '0');
        if (pos == start || value > 255) return std::nullopt;
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (i < 5) {
            if (pos >= text.size() || text[pos] != ',') return std::nullopt;
            ++pos;
        }
        numbers[i] = value;
    }
    if (pos != text.size()) return std::nullopt;
    TFtpDataAddress address;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) address.Host += '.';
        address.Host += std::to_string(numbers[i]);
    }
    address.Port = numbers[4] * 256 + numbers[5];
    if (address.Port == 0) return std::nullopt;
    return address;
}
}  // namespace

std::optional<TFtpReplyLine> ParseFtpReplyLine(std::string_view line)
{
    if (line.size() < 3 || line[0] < '1' || line[0] > '5' || !IsDigit(line[1]) || !IsDigit(line[2]))
        return std::nullopt;
    TFtpReplyLine parsed;
    parsed.Code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    if (line.size() == 3 || line[3] == ' ') return parsed;
    // A fourth character other than a blank or "-" is no reply line, so "2201" is refused rather
    // than read as 220.
    if (line[3] != '-') return std::nullopt;
    parsed.Continued = true;
    return parsed;
}

std::string TFtpReply::Text() const
{
    std::string text;
    for (const auto& line : Lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

TFtpReplyAssembler::TState TFtpReplyAssembler::AddLine(std::string_view line)
{
    if (state_ != TState::NeedMore) return state_ = TState::Malformed;
    if (line.size() > MaxFtpReplyLineLength || reply_.Lines.size() >= MaxFtpReplyLines)
        return state_ = TState::Malformed;
    const auto parsed = ParseFtpReplyLine(line);
    if (reply_.Lines.empty()) {
        if (!parsed) return state_ = TState::Malformed;
        reply_.Code = parsed->Code;
        reply_.Lines.emplace_back(line);
        return state_ = parsed->Continued ? TState::NeedMore : TState::Complete;
    }
    reply_.Lines.emplace_back(line);
    // After "220-Hello", neither "230 x" nor "220-More" ends the reply; "220 Ready" does.
    if (parsed && parsed->Code == reply_.Code && !parsed->Continued) state_ = TState::Complete;
    return state_;
}

std::optional<TFtpDataAddress> ParsePasvAddress(std::string_view replyText)
{
    const std::size_t open = replyText.find('(');
    if (open != std::string_view::npos) {
        const std::size_t close = replyText.find(')', open + 1);
        // An opened but unclosed parenthesis is an error; the last word is tried only when there
        // is no "(" at all.
        if (close == std::string_view::npos) return std::nullopt;
        return ParseSixNumbers(replyText.substr(open + 1, close - open - 1));
    }
    std::string_view text = replyText;
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const std::size_t blank = text.rfind(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    return ParseSixNumbers(text.substr(blank + 1));
}

std::string MaskSecret(std::string_view text, std::string_view secret)
{
    // An empty secret would be found at every position without moving pos on, and the loop would
    // not end.
    if (secret.empty()) return std::string(text);
    std::string masked;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t found = text.find(secret, pos);
        if (found == std::string_view::npos) break;
        masked.append(text.substr(pos, found - pos));
        masked += "****";
        // The search goes on behind the match in the original text, so the inserted asterisks are
        // not searched themselves, even for a secret of "*".
        pos = found + secret.size();
    }
    masked.append(text.substr(pos));
    return masked;
}

#pragma once
// Pure parsing of what an FTP server sends on its control connection: reply lines, the
// assembly of multi-line replies (RFC 959, 4.2) and the data address of a PASV reply. No I/O
// and no state beyond the arguments, so fuzz targets can drive them directly.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Longest reply line and most lines of one reply that are accepted; a server that sends more
// is treated as broken rather than allowed to grow the client's memory without bound.
constexpr std::size_t MaxFtpReplyLineLength = 8192;
constexpr std::size_t MaxFtpReplyLines = 1000;

// The start of a reply line: three digits (the first 1 to 5), then "-" for a line that opens
// a multi-line reply, or a blank or the end of the line for a last line.
struct TFtpReplyLine {
    int Code = 0;
    bool Continued = false;
};
std::optional<TFtpReplyLine> ParseFtpReplyLine(std::string_view line);

// One complete reply: its code and its lines as the server sent them (without CR LF).
struct TFtpReply {
    int Code = 0;
    std::vector<std::string> Lines;
    std::string Text() const;  // the lines joined by "\n"
};

// Builds one reply from its lines in the order they arrive. "123-..." opens a multi-line
// reply that runs up to a line "123 ..." (or "123") with the same code; the lines between
// may hold anything.
class TFtpReplyAssembler {
public:
    enum class TState { NeedMore, Complete, Malformed };

    // line without its line end. After Complete or Malformed, further lines are Malformed.
    TState AddLine(std::string_view line);
    TState State() const { return state_; }
    const TFtpReply& Reply() const { return reply_; }

private:
    TFtpReply reply_;
    TState state_ = TState::NeedMore;
};

// The data address of a PASV reply: the six numbers h1,h2,h3,h4,p1,p2 in parentheses or,
// without parentheses, the word after the last blank; each 0 to 255, port p1*256+p2 not 0.
struct TFtpDataAddress {
    std::string Host;  // dotted IPv4 address
    int Port = 0;
};
std::optional<TFtpDataAddress> ParsePasvAddress(std::string_view replyText);

// text with every occurrence of secret replaced by "****" (text unchanged for an empty secret).
std::string MaskSecret(std::string_view text, std::string_view secret);

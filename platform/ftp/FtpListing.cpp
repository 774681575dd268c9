/*
 * Cuts a listing into names as its pieces arrive, and tests names for local use. Add and Finish
 * share the unfinished line and a state that, once it leaves Ok, stops all further intake; Finish
 * must follow the last Add.
 */
#include "platform/ftp/FtpListing.h"

std::vector<std::string> SplitNameListing(std::string_view data)
{
    TNameListingParser parser;
    parser.Add(data);
    parser.Finish();
    return std::move(parser.Names());
}

TNameListingParser::TState TNameListingParser::Add(std::string_view bytes)
{
    if (state_ != TState::Ok) return state_;
    // bytes_ never exceeds maxBytes_, so this cannot wrap; a piece over the bound is refused
    // whole.
    if (bytes.size() > maxBytes_ - bytes_) return state_ = TState::TooManyBytes;
    bytes_ += bytes.size();
    for (std::size_t i = 0; i < bytes.size() && state_ == TState::Ok; ++i) {
        const char c = bytes[i];
        // Kept across calls: "a\r" and then "\nb" give "a" and "b", with no empty name between.
        const bool skipped = c == '\n' && afterCr_;
        afterCr_ = c == '\r';
        if (skipped) continue;
        if (c == '\r' || c == '\n') {
            EndLine();
        } else {
            line_ += c;
        }
    }
    return state_;
}

TNameListingParser::TState TNameListingParser::Finish()
{
    if (state_ == TState::Ok && !line_.empty()) EndLine();
    return state_;
}

void TNameListingParser::EndLine()
{
    if (names_.size() >= maxNames_) {
        state_ = TState::TooManyNames;
        return;
    }
    names_.emplace_back(line_);  // a copy of its own size; the line's buffer serves again
    line_.clear();
}

bool IsSafeLocalFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        // Where char is signed, bytes from 128 up would be negative and count as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 32 || byte == 127) return false;
    }
    return true;
}

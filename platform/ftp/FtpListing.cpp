/*
 * Cuts a server's name listing into names and tests whether a name can serve as a local file name.
 */
#include "platform/ftp/FtpListing.h"

std::vector<std::string> SplitNameListing(std::string_view data)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '\r' && data[i] != '\n') continue;
        names.emplace_back(data.substr(start, i - start));
        // CR LF counts as one line end; without this skip "a\r\nb" would give "a", an empty name
        // and "b".
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < data.size()) names.emplace_back(data.substr(start));
    return names;
}

bool IsSafeLocalFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 32 || byte == 127) return false;
    }
    return true;
}

#pragma once
// What a name listing (NLST) from the server holds, and which listed names may name a local
// file. Pure routines, so fuzz targets can drive them directly.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// One name per line; a line ends at CR, LF or CR LF. Names are taken as sent (an empty line
// gives an empty name); a last line without its end counts too.
std::vector<std::string> SplitNameListing(std::string_view data);

// The same split over a listing that arrives in pieces, keeping only the names and the line
// under way, so a listing never lies in memory whole; it stops taking bytes once the listing
// passes its bound on bytes or on names.
class TNameListingParser {
public:
    enum class TState { Ok, TooManyBytes, TooManyNames };

    explicit TNameListingParser(std::size_t maxBytes = std::numeric_limits<std::size_t>::max(),
                                std::size_t maxNames = std::numeric_limits<std::size_t>::max())
        : maxBytes_(maxBytes), maxNames_(maxNames)
    {
    }

    TState Add(std::string_view bytes);
    // Takes the last line without its end; the names are complete once this gives Ok.
    TState Finish();
    TState State() const { return state_; }
    std::vector<std::string>& Names() { return names_; }

private:
    void EndLine();

    std::size_t maxBytes_;
    std::size_t maxNames_;
    std::size_t bytes_ = 0;
    std::vector<std::string> names_;
    std::string line_;
    bool afterCr_ = false;  // an LF right after a CR ends no second line
    TState state_ = TState::Ok;
};

// A listed name comes from the server and is untrusted: it may be used as a local file name
// only when it is not empty, not "." or "..", and holds no "/", "\", NUL or other control
// character (codes below 32 and 127). Without a separator a name cannot leave its folder, so
// dots inside it ("wait...lyr") are harmless and kept.
bool IsSafeLocalFileName(const std::string& name);

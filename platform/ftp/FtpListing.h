#pragma once
// What a name listing (NLST) from the server holds, and which listed names may name a local
// file. Pure routines, so fuzz targets can drive them directly.
#include <string>
#include <string_view>
#include <vector>

// One name per line; a line ends at CR, LF or CR LF. Names are taken as sent (an empty line
// gives an empty name); a last line without its end counts too.
std::vector<std::string> SplitNameListing(std::string_view data);

// A listed name comes from the server and is untrusted: it may be used as a local file name
// only when it is not empty, not "." or "..", and holds no "/", "\", NUL or other control
// character (codes below 32 and 127). Without a separator a name cannot leave its folder, so
// dots inside it ("wait...lyr") are harmless and kept.
bool IsSafeLocalFileName(const std::string& name);

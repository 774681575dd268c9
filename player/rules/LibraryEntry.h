#pragma once
// The texts of one library entry, made from a file's ID3v1 tag. No Qt.
#include "player/rules/Library.h"

#include <cstdint>
#include <string>
#include <string_view>

class TID3v1;
class TLyricsFolder;

inline constexpr std::string_view UnknownText = "<unknown>";
inline constexpr std::string_view HasLyricsMark = "Yes";

// An artist or album as the library keeps it: the tag's text without the bytes 0 to 32 at
// both ends, or "<unknown>" when that leaves nothing.
std::string NameOrUnknown(std::string_view tagText);

// Two blanks and the track number in decimal, with a leading zero below 10 ("  00" for none).
std::string TrackText(uint8_t track);

// The entry of a file that has a tag: artist and album trimmed, the title as the tag gives
// it, and the has-lyrics mark "Yes" when the song's lyrics file is listed, else empty.
TLibraryEntry TaggedEntry(const TID3v1& tag, const std::string& file, const TLyricsFolder& lyrics);

// The entry of a file without a tag: "<unknown>" texts, one blank as track and mark.
TLibraryEntry UntaggedEntry(const std::string& file);

#pragma once
// Lyrics files: their names, made from a song's artist and title, and their lines.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The artist in lower case (A-Z only), without a leading "the ".
std::string ArtistKey(const std::string& artist);

// Full path of the song's lyrics file below programDir ("<dir>/lyrics/<key> - <title>.lyr"),
// or nullopt when the artist key or the lower-cased title holds "\" or "/" (or a zero byte,
// which no file name can hold): such a song has no lyrics file.
std::optional<std::string> LyricsFileName(const std::string& programDir, const std::string& artist,
                                          const std::string& title);

bool IsTimedLine(const std::string& line);       // the first seven characters are digits
int LyricStamp(const std::string& line);         // a timed line's first seven digits; else 0
std::string LyricText(const std::string& line);  // characters 9 to 208

// The lines of a lyrics file; raises EInOutError when it cannot be read.
std::vector<std::string> ReadLyricsFile(const std::string& fileName);

// Finds a song's lyrics file on a file system that tells letter case apart: the made name
// when that file exists, else a file of the lyrics folder whose name equals the made name
// when ASCII case is ignored (a fetched file keeps the server's spelling).
std::optional<std::string> FindLyricsFile(const std::string& programDir, const std::string& artist,
                                          const std::string& title);

// One listing of the lyrics folder for many lookups (the library rebuild looks up every song).
class TLyricsFolder {
public:
    explicit TLyricsFolder(const std::string& programDir);
    // As FindLyricsFile, answered from the listing taken at construction.
    std::optional<std::string> Find(const std::string& artist, const std::string& title) const;
    bool Exists(const std::string& artist, const std::string& title) const
    {
        return Find(artist, title).has_value();
    }

private:
    std::string programDir_;
    std::unordered_map<std::string, std::string> byLowerName_;  // lower-cased name -> real name
};

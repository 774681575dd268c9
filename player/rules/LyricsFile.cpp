#include "player/rules/LyricsFile.h"

#include "platform/core/AsciiText.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextFile.h"

namespace {

constexpr size_t StampDigits = 7;
constexpr size_t TextStart = 8;  // characters 9 onward, counted from 0
constexpr size_t ShownTextLength = 200;

std::string LyricsFolder(const std::string& programDir)
{
    return programDir + PathDelim + "lyrics";
}

// The file name alone ("<key> - <title>.lyr"), or nullopt when it cannot name a file of the
// lyrics folder: a "\" or "/" would reach another folder, and a zero byte would cut the name
// short at the file system, so a song with either has no lyrics file.
std::optional<std::string> MadeFileName(const std::string& artist, const std::string& title)
{
    const std::string key = ArtistKey(artist);
    const std::string lowerTitle = LowerCaseAscii(title);
    for (const std::string* part : {&key, &lowerTitle})
        if (part->find_first_of(std::string("\\/\0", 3)) != std::string::npos) return std::nullopt;
    return key + " - " + lowerTitle + ".lyr";
}

// Of several names that differ only in case, the one the program made (all lower case) wins,
// else the first in byte order, so the choice does not depend on the folder's listing order.
bool PreferredName(const std::string& candidate, const std::string& current,
                   const std::string& lowerName)
{
    if (current == lowerName) return false;
    if (candidate == lowerName) return true;
    return CompareBytes(candidate, current) < 0;
}

}  // namespace

std::string ArtistKey(const std::string& artist)
{
    std::string key = LowerCaseAscii(artist);
    if (key.compare(0, 4, "the ") == 0) key.erase(0, 4);
    return key;
}

std::optional<std::string> LyricsFileName(const std::string& programDir, const std::string& artist,
                                          const std::string& title)
{
    auto name = MadeFileName(artist, title);
    if (!name) return std::nullopt;
    return LyricsFolder(programDir) + PathDelim + *name;
}

bool IsTimedLine(const std::string& line)
{
    if (line.size() < StampDigits) return false;
    for (size_t i = 0; i < StampDigits; ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    return true;
}

int LyricStamp(const std::string& line)
{
    if (!IsTimedLine(line)) return 0;
    int stamp = 0;
    for (size_t i = 0; i < StampDigits; ++i) stamp = stamp * 10 + (line[i] - '0');
    return stamp;
}

std::string LyricText(const std::string& line)
{
    if (line.size() <= TextStart) return {};
    return line.substr(TextStart, ShownTextLength);
}

std::vector<std::string> ReadLyricsFile(const std::string& fileName)
{
    return ReadTextLines(fileName);
}

std::optional<std::string> FindLyricsFile(const std::string& programDir, const std::string& artist,
                                          const std::string& title)
{
    const auto name = MadeFileName(artist, title);
    if (!name) return std::nullopt;
    const std::string folder = LyricsFolder(programDir);
    if (FileExists(folder + PathDelim + *name)) return folder + PathDelim + *name;

    std::optional<std::string> found;
    for (const auto& listed : FindFiles(folder, "*.lyr"))
        if (SameTextAscii(listed, *name) && (!found || PreferredName(listed, *found, *name)))
            found = listed;
    if (!found) return std::nullopt;
    return folder + PathDelim + *found;
}

TLyricsFolder::TLyricsFolder(const std::string& programDir) : programDir_(programDir)
{
    for (auto& listed : FindFiles(LyricsFolder(programDir), "*.lyr")) {
        const std::string lower = LowerCaseAscii(listed);
        auto [it, inserted] = byLowerName_.try_emplace(lower, listed);
        if (!inserted && PreferredName(listed, it->second, lower)) it->second = listed;
    }
}

std::optional<std::string> TLyricsFolder::Find(const std::string& artist,
                                               const std::string& title) const
{
    const auto name = MadeFileName(artist, title);
    if (!name) return std::nullopt;
    // The made name is already lower case, so it is its own key.
    const auto it = byLowerName_.find(*name);
    if (it == byLowerName_.end()) return std::nullopt;
    return LyricsFolder(programDir_) + PathDelim + it->second;
}

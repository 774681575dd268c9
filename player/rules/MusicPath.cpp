#include "player/rules/MusicPath.h"

#include "platform/core/AsciiText.h"
#include "platform/core/FileSystem.h"

namespace {

// An entry as a pattern prefix: the folder to list and the beginning of the names in it.
struct TPatternStart {
    std::string Folder;      // up to and with the last "/"; empty for the current folder
    std::string NamePrefix;  // the rest, matched as the start of the name mask
};

TPatternStart SplitEntry(const std::string& entry)
{
    const auto slash = entry.rfind(PathDelim);
    if (slash == std::string::npos) return {"", entry};
    return {entry.substr(0, slash + 1), entry.substr(slash + 1)};
}

}  // namespace

std::vector<std::string> MusicPathEntries(const std::string& musicPath)
{
    std::vector<std::string> entries;
    std::string rest = musicPath;
    while (rest.size() > 1) {
        const auto semicolon = rest.find(';');
        if (semicolon == std::string::npos) {
            entries.push_back(rest);
            rest.clear();
        } else {
            entries.push_back(rest.substr(0, semicolon));
            rest.erase(0, semicolon + 1);
        }
    }
    return entries;
}

std::vector<std::string> Mp3FileNames(const std::string& entry)
{
    const TPatternStart start = SplitEntry(entry);
    return FindFiles(start.Folder, start.NamePrefix + "*.mp3");
}

std::vector<std::string> MusicSubfolderNames(const std::string& entry)
{
    const TPatternStart start = SplitEntry(entry);
    std::vector<std::string> names;
    for (auto& name : FindSubfolders(start.Folder)) {
        if (name.find('.') != std::string::npos) continue;
        if (!start.NamePrefix.empty() && !MatchesMask(name, start.NamePrefix + "*")) continue;
        if (CompareBytes(name, "..") <= 0) continue;
        names.push_back(std::move(name));
    }
    return names;
}

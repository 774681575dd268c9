/*
 * Handles playlists as text files in one folder below the program's, a line for each song file.
 * Names are turned into paths here, and the other operations take the finished path. Appending and
 * deleting read the whole file, change the lines in memory and write everything back, so a change
 * made by someone else between the two steps is lost.
 */
#include "player/rules/PlaylistFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextFile.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

std::string PlaylistFolder(const std::string& programDir)
{
    return programDir + PathDelim + "Playlists";
}

std::string PlaylistNameOf(const std::string& fileName)
{
    // Without a dot, find gives npos and substr keeps the whole name.
    return fileName.substr(0, fileName.find('.'));
}

std::vector<std::string> ListPlaylistNames(const std::string& programDir)
{
    std::vector<std::string> names;
    for (const auto& file : FindFiles(PlaylistFolder(programDir), "*.txt"))
        names.push_back(PlaylistNameOf(file));
    return names;
}

std::string PlaylistFileName(const std::string& programDir, const std::string& name)
{
    // The length 2 makes the zero byte part of the searched set. A "/" would lead to another
    // folder, and a zero byte would end the path early in c_str().
    if (name.find_first_of(std::string("/\0", 2)) != std::string::npos)
        throw EInOutError("Invalid playlist name: " + name);
    return PlaylistFolder(programDir) + PathDelim + name + ".txt";
}

std::vector<std::string> ReadPlaylist(const std::string& fileName)
{
    return ReadTextLines(fileName);
}

void WritePlaylist(const std::string& fileName, const std::vector<std::string>& lines)
{
    WriteTextLines(fileName, lines);
}

void CreatePlaylistFile(const std::string& fileName)
{
    // "x": exclusive creation, so a playlist made meanwhile under the same name is kept.
    std::FILE* file = std::fopen(fileName.c_str(), "wbx");
    if (!file) throw EInOutError("Cannot create file " + fileName + ": " + std::strerror(errno));
    if (std::fclose(file) != 0)
        throw EInOutError("Write error in file " + fileName + ": " + std::strerror(errno));
}

void AppendPlaylistLines(const std::string& fileName, const std::vector<std::string>& lines)
{
    // When reading raises an exception, nothing has been written yet.
    std::vector<std::string> all = ReadPlaylist(fileName);
    all.insert(all.end(), lines.begin(), lines.end());
    WritePlaylist(fileName, all);
}

void DeletePlaylistLines(const std::string& fileName, const std::string& file)
{
    std::vector<std::string> lines = ReadPlaylist(fileName);
    // Removes every line equal to file, duplicates included; letter case counts here.
    std::erase(lines, file);
    WritePlaylist(fileName, lines);
}

bool RemovePlaylistFile(const std::string& fileName)
{
    return ::unlink(fileName.c_str()) == 0;  // a file only, never a folder
}

#pragma once
// Playlist files: "<program folder>/Playlists/<name>.txt", one MP3 path per line, CR LF after
// every line. No Qt. Every failed file operation raises EInOutError with the file's name.
#include <string>
#include <vector>

// programDir + "/Playlists".
std::string PlaylistFolder(const std::string& programDir);

// The playlist name of a file found in the folder: its name up to the first ".".
std::string PlaylistNameOf(const std::string& fileName);

// The names of the files matching "*.txt" in the playlist folder (hidden ones included), in
// listing order, unsorted. A missing folder gives none.
std::vector<std::string> ListPlaylistNames(const std::string& programDir);

// The file of a name: folder + "/" + name + ".txt". A name holding "/" or a zero byte would
// reach another folder or be cut short, so it names no playlist file: raises EInOutError.
std::string PlaylistFileName(const std::string& programDir, const std::string& name);

// The file's lines (LF or CR LF ends, text-file rules).
std::vector<std::string> ReadPlaylist(const std::string& fileName);

// Writes the lines, each with CR LF, beside the file and renames it over the old one.
void WritePlaylist(const std::string& fileName, const std::vector<std::string>& lines);

// Creates an empty playlist file; an existing file is never replaced (raises instead).
void CreatePlaylistFile(const std::string& fileName);

// Adds the lines at the end. The file is rewritten whole, so a last line that lacked its
// CR LF stays a line of its own; a missing file raises and nothing is written.
void AppendPlaylistLines(const std::string& fileName, const std::vector<std::string>& lines);

// Rewrites the file without every line spelled exactly like file (letter case counts).
void DeletePlaylistLines(const std::string& fileName, const std::string& file);

// Deletes the playlist file; false when it could not be deleted.
bool RemovePlaylistFile(const std::string& fileName);

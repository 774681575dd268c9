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

// The names (not paths) of those files, in the same order.
std::vector<std::string> ListPlaylistFiles(const std::string& programDir);

// The file that a listed file's playlist name addresses. The listing ignores letter case, so
// "Mix.TXT" lists as "Mix" and is that file itself; a name with more dots ("a.b.txt", listed
// as "a") addresses "a.txt", which is another file.
std::string PlaylistFileOfListed(const std::string& programDir, const std::string& listedFile);

// The file of a playlist name as the tree shows it: name + ".txt" when that file exists,
// else the first listed file of that name (as PlaylistFileOfListed gives it), else
// name + ".txt" all the same (opening it then fails as the file system says).
std::string PlaylistFileOfName(const std::string& programDir, const std::string& name);

// The file of a name: folder + "/" + name + ".txt". A name holding "/" or a zero byte would
// reach another folder or be cut short, so it names no playlist file: raises EInOutError.
std::string PlaylistFileName(const std::string& programDir, const std::string& name);

// The file's lines (LF or CR LF ends, text-file rules).
std::vector<std::string> ReadPlaylist(const std::string& fileName);

// Writes the lines, each with CR LF, replacing the file whole (TFileReplacement).
void WritePlaylist(const std::string& fileName, const std::vector<std::string>& lines);

// Creates an empty playlist file; an existing file is never replaced (raises instead).
void CreatePlaylistFile(const std::string& fileName);

// Appends the lines, each with CR LF, to the file's bytes, which stay as they are; a file
// whose last byte is no LF first gets a CR LF, so its last line stays a line of its own.
// A missing or unwritable file raises EInOutError "Cannot open file ..." and nothing is
// written; a failed write takes the file back to its old length.
void AppendPlaylistLines(const std::string& fileName, const std::vector<std::string>& lines);

// Replaces the file whole (TFileReplacement) by its bytes less every line that reads (by the
// text-file rules) exactly like file, letter case counting; each deleted line goes with its
// line end. Every other byte stays, line ends included, and what follows the reader's end
// of the file (a line that starts with Ctrl-Z) stays as it is.
void DeletePlaylistLines(const std::string& fileName, const std::string& file);

// Deletes the playlist file; false when it could not be deleted.
bool RemovePlaylistFile(const std::string& fileName);

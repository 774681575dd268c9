#pragma once
// Filling the library from the music path: the folder scan and the tag of every MP3 file
// found. No Qt; runs on the caller's thread (the user-interface thread in the program).
#include "player/rules/Library.h"
#include "player/rules/LyricsFile.h"

#include <functional>
#include <string>

class TID3v1;

// Shows one message to the user, a fixed text followed by a file's path, and returns when he
// has closed it.
using TLibraryMessage = std::function<void(const std::string& text, const std::string& path)>;

// One rebuild's scan: appends entries to `library` in scan order, reading tags with `tag`
// and has-lyrics marks from one listing of the lyrics folder of `programDir`, taken when the
// scan is made. The library is neither cleared nor sorted here.
class TLibraryScan {
public:
    TLibraryScan(TLibrary& library, TID3v1& tag, const std::string& programDir,
                 TLibraryMessage showMessage);

    // Appends at most one entry for the file at path. An empty path, a missing file or a
    // folder adds nothing and says nothing; a file whose last 128 bytes cannot be read adds
    // nothing and shows "The file does not exist: " + path. True when an entry was added.
    bool AddSong(const std::string& path);

    // AddSong(folder + name) for every name matching folder + "*.mp3", in listing order.
    void ScanFolder(const std::string& folder);

    // ScanFolder for every entry of the music path, each followed by its direct subfolders
    // (one level only; see MusicSubfolderNames).
    void ScanMusicFolders(const std::string& musicPath);

private:
    bool AddExistingSong(const std::string& path);  // AddSong for a path known to be a file

    TLibrary& library_;
    TID3v1& tag_;
    TLyricsFolder lyrics_;
    TLibraryMessage showMessage_;
};

#pragma once
// The one way the program replaces a file whole (settings, lyrics, playlists, downloads).
// The new content goes into a temporary file of its own in the folder of the file replaced
// and is renamed over it only by Commit, so the file always holds either the old or the new
// content, never part of one. What the user set is kept: a file the user may not write is
// refused before anything is written, a symbolic link stays a link (the file it points to
// is replaced, in that file's folder), and the old permission bits are given to the new file
// (a new file gets 0666 less the umask). No Qt; runs on the calling thread.
#include "platform/core/Exceptions.h"

#include <cstddef>
#include <string>

class TFileReplacement {
public:
    // Where the temporary files' names come from: unguessable names of the pattern below.
    // Tests give their own to plant files at the names that will be tried.
    using TTempNameSource = std::string (*)();
    static std::string RandomTempName();

    // Checks that the file may be replaced and creates the temporary file exclusively.
    // Raises EInOutError "Cannot create file <fileName>" when the existing file is not
    // writable for the user (permission bits, ACL, read-only mount, immutable), is no
    // regular file, or its folder cannot take the temporary file. Stale temporary files
    // that killed runs left in that folder are removed first.
    explicit TFileReplacement(const std::string& fileName,
                              TTempNameSource tempNames = &RandomTempName);
    ~TFileReplacement();  // an uncommitted temporary file is removed, the old file stays
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    void Write(const char* data, std::size_t size);  // raises EInOutError on a failed write
    // Syncs the file, renames it over the old one and syncs the folder. Raises EInOutError.
    void Commit();

private:
    void Discard();

    std::string name_;  // as the caller named it, for messages
    std::string base_;  // the name of the file replaced within its folder
    std::string temp_;  // the temporary file's name within that folder
    int folderFd_ = -1;
    int fd_ = -1;
};

// The error of a file that is not to be replaced: "Cannot create file <fileName>".
EInOutError CannotCreateFileError(const std::string& fileName);

// True for a name of the temporary files' own pattern: "." + "cantovia-" + ten characters
// of 0-9 and a-z + ".tmp". Nothing else is ever removed as a leftover.
bool IsReplacementTempName(const std::string& name);

// A temporary file younger than this may belong to a writer that is only starting (it locks
// its file right after creating it); an older one that no writer holds locked is a leftover.
constexpr int ReplacementTempStaleSeconds = 10;

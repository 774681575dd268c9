#include "player/rules/LibraryScan.h"

#include "platform/core/FileSystem.h"
#include "player/rules/LibraryEntry.h"
#include "player/rules/MusicPath.h"
#include "tags/ID3v1.h"

TLibraryScan::TLibraryScan(TLibrary& library, TID3v1& tag, const std::string& programDir,
                           TLibraryMessage showMessage)
    : library_(library), tag_(tag), lyrics_(programDir), showMessage_(std::move(showMessage))
{
}

bool TLibraryScan::AddSong(const std::string& path)
{
    if (path.empty() || !FileExists(path)) return false;
    return AddExistingSong(path);
}

bool TLibraryScan::AddExistingSong(const std::string& path)
{
    if (!tag_.ReadFromFile(path)) {
        // A file that went away since it was listed is passed over like a missing one; the
        // fixed text covers every other unreadable file, a short one included.
        if (FileExists(path) && showMessage_) showMessage_("The file does not exist: ", path);
        return false;
    }
    AppendLibraryEntry(library_,
                       tag_.Exists() ? TaggedEntry(tag_, path, lyrics_) : UntaggedEntry(path));
    return true;
}

void TLibraryScan::ScanFolder(const std::string& folder)
{
    // With its final "/" (or empty) the folder joined to a name is the regular file just
    // listed, which needs no second existence test; otherwise it names another path.
    const bool namesListedFile = folder.empty() || folder.back() == PathDelim;
    for (const auto& name : Mp3FileNames(folder)) {
        if (namesListedFile)
            AddExistingSong(folder + name);
        else
            AddSong(folder + name);
    }
}

void TLibraryScan::ScanMusicFolders(const std::string& musicPath)
{
    for (const auto& entry : MusicPathEntries(musicPath)) {
        ScanFolder(entry);
        for (const auto& name : MusicSubfolderNames(entry)) ScanFolder(entry + name + PathDelim);
    }
}

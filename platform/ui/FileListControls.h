#pragma once
// The linked drive box, folder list and file list of a browsing window. Choosing a drive moves
// the folder list to that drive's root; opening a folder refills the file list with the
// folder's files that match its mask. Paths are the file system's bytes; folders are held
// without a trailing separator (the root excepted). UI thread only; events run through
// CallHandler.
#include <QComboBox>
#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

class TDirectoryListBox;
class TFileListBox;

// The roots of the mounted real file systems (mount points that are folders), sorted, "/"
// always among them.
std::vector<std::string> MountedRoots();

// The drive box: one entry per mounted root. Choosing one moves the linked folder list.
class TDriveComboBox : public QComboBox {
public:
    explicit TDriveComboBox(QWidget* parent);

    void SetDirList(TDirectoryListBox* dirList) { dirList_ = dirList; }
    // The chosen root; empty while the box holds none.
    std::string Drive() const;
    // Shows the root that holds folder (the longest root that is a leading part of it),
    // without moving the folder list.
    void ShowDriveOf(const std::string& folder);

private:
    void DriveChosen(int index);

    TDirectoryListBox* dirList_ = nullptr;
    bool syncing_ = false;
};

// The folder list: the open folder's path, one entry per level from the root, then its
// subfolders (dot-folders left out), indented below it. Activating an entry (double click
// or Enter) opens that folder. It starts in the process's current folder.
class TDirectoryListBox : public QListWidget {
public:
    explicit TDirectoryListBox(QWidget* parent);

    void SetFileList(TFileListBox* fileList);
    void SetDriveCombo(TDriveComboBox* driveCombo) { driveCombo_ = driveCombo; }

    const std::string& Directory() const { return directory_; }
    // Opens folder (a relative one counts from the process's current folder; a trailing
    // separator is dropped) and refills the linked file list. Returns false and changes
    // nothing when the folder cannot be opened.
    bool SetDirectory(const std::string& folder);
    // The folder of an entry; what activating it opens.
    std::string EntryPath(int index) const;
    // Opens the folder of an entry, as the user's double click does.
    void OpenEntry(int index);

private:
    void Fill();

    std::string directory_;
    TFileListBox* fileList_ = nullptr;
    TDriveComboBox* driveCombo_ = nullptr;
};

// The file list: the files of one folder that match any pattern of the mask ("*.mp?;*.ape;"),
// ASCII case ignored, hidden files included, sorted ignoring case. OnChange runs after every
// refill and after every selection the user makes; a selection made by the program
// (SetItemIndex) does not run it.
class TFileListBox : public QListWidget {
public:
    explicit TFileListBox(QWidget* parent);

    void SetMask(const std::string& mask);
    const std::string& Mask() const { return mask_; }
    const std::string& Directory() const { return directory_; }
    // Lists the folder's matching files (none for a folder that cannot be read), with nothing
    // selected, and runs OnChange.
    void SetDirectory(const std::string& folder);

    int Count() const { return static_cast<int>(names_.size()); }
    const std::string& Item(int index) const { return names_.at(static_cast<size_t>(index)); }
    // The entry that equals name, else the first that equals it ignoring ASCII case; -1 for
    // none.
    int IndexOfName(const std::string& name) const;

    // The selected entry, -1 for none. Setting it is the program's selection (-1 clears it).
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The selected file's full path (folder, separator, name); empty with nothing selected.
    std::string FileName() const;

    std::function<void()> OnChange;

private:
    void RaiseChange();

    std::string mask_;
    std::string directory_;
    std::vector<std::string> names_;
    bool programSelection_ = false;
};

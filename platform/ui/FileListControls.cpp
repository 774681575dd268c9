/*
 * Implements linked drive, folder and file lists. Choosing a drive or opening a folder entry ends
 * in TDirectoryListBox::SetDirectory, which refills the folder list and then passes the folder on
 * to the drive box and the file list. Flags raised around the controls' own updates keep Qt's
 * signals from being taken for a user's choice. Drive and folder entries carry their path as raw
 * bytes beside the displayed text, so opening one does not depend on converting that text back.
 */
#include "platform/ui/FileListControls.h"

#include "platform/core/AsciiText.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/QtText.h"

#include <QDir>
#include <QStorageInfo>
#include <QStyle>

#include <dirent.h>

#include <algorithm>

namespace {

// Kernel and memory file systems that hold no user's files.
bool IsPseudoFileSystem(const QByteArray& type)
{
    static const char* const pseudo[] = {
        "proc",       "sysfs",    "devtmpfs",  "devpts", "cgroup",      "cgroup2",
        "securityfs", "debugfs",  "tracefs",   "mqueue", "hugetlbfs",   "pstore",
        "bpf",        "configfs", "fusectl",   "autofs", "binfmt_misc", "rpc_pipefs",
        "nsfs",       "efivarfs", "selinuxfs", "rootfs"};
    return std::any_of(std::begin(pseudo), std::end(pseudo),
                       [&](const char* t) { return type == t; });
}

bool IsUnderSystemFolder(const std::string& root)
{
    for (const char* system : {"/proc", "/sys", "/dev", "/run"}) {
        const std::string s = system;
        // The added slash limits the match to whole path parts: "/dev/shm" is under "/dev",
        // "/development" is not.
        if (root == s || root.rfind(s + "/", 0) == 0) return true;
    }
    return false;
}

std::string CurrentFolder()
{
    return PathFromQt(QDir::currentPath());
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // The root folder already ends in the delimiter: "/" and "home" give "/home", not "//home".
    if (!folder.empty() && folder.back() == PathDelim) return folder + name;
    return folder + PathDelim + name;
}

// Works on the text alone, without looking at the disk or following links. "/a/./b/../c" gives "a"
// and "c"; a ".." at the root is dropped, and doubled or trailing separators leave no part.
std::vector<std::string> Components(const std::string& absolute)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= absolute.size()) {
        size_t end = absolute.find(PathDelim, start);
        if (end == std::string::npos) end = absolute.size();
        const std::string part = absolute.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// Joins the first count parts, and count must not exceed their number. For "usr" and "lib", a
// count of 1 gives "/usr", and 0 gives "/".
std::string PathOf(const std::vector<std::string>& parts, size_t count)
{
    std::string path;
    for (size_t i = 0; i < count; ++i) path += PathDelim + parts[i];
    return path.empty() ? std::string(1, PathDelim) : path;
}

// An absolute folder without "." and ".." parts and without a trailing separator.
std::string NormalizeFolder(const std::string& folder)
{
    // A relative folder is taken from the current one, and an empty text means the current folder
    // itself.
    const std::string absolute =
        !folder.empty() && folder[0] == PathDelim ? folder : JoinPath(CurrentFolder(), folder);
    const auto parts = Components(absolute);
    return PathOf(parts, parts.size());
}

bool CanOpenFolder(const std::string& folder)
{
    // Opening the folder tests that it may be read as well as that it exists.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    ::closedir(dir);
    return true;
}

// Case-insensitive order first, so "b" and "B" stand together, then bytewise.
bool NameBefore(const std::string& a, const std::string& b)
{
    const int c = CompareBytes(UpperCaseAscii(a), UpperCaseAscii(b));
    // The bytewise second step gives names that differ only in case a fixed order, so the list
    // does not depend on the order the disk returns them in.
    return c != 0 ? c < 0 : CompareBytes(a, b) < 0;
}

// Empty pieces are skipped, so "*.mid;;*.kar" gives two patterns. An empty mask gives none, and
// the file list then matches no file. Spaces around a pattern are kept.
std::vector<std::string> SplitMask(const std::string& mask)
{
    std::vector<std::string> patterns;
    size_t start = 0;
    while (start < mask.size()) {
        size_t end = mask.find(';', start);
        if (end == std::string::npos) end = mask.size();
        if (end > start) patterns.push_back(mask.substr(start, end - start));
        start = end + 1;
    }
    return patterns;
}

QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromBytes(const QByteArray& bytes)
{
    return std::string(bytes.constData(), bytes.size());
}

}  // namespace

std::vector<std::string> MountedRoots()
{
    // The root goes in up front, so the list has it even if the volume query yields nothing.
    std::vector<std::string> roots{std::string(1, PathDelim)};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        if (IsPseudoFileSystem(volume.fileSystemType())) continue;
        const std::string root = PathFromQt(volume.rootPath());
        // Bind mounts of single files (containers mount /etc/hosts so) are no drives.
        if (root.empty() || IsUnderSystemFolder(root) || !DirectoryExists(root)) continue;
        roots.push_back(root);
    }
    std::sort(roots.begin(), roots.end(),
              [](const auto& a, const auto& b) { return CompareBytes(a, b) < 0; });
    // unique removes only neighbouring duplicates and so relies on the sort above. It also takes
    // out the root when the volume query reported it again.
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    return roots;
}

// --- TDriveComboBox ---

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const std::string& root : MountedRoots()) addItem(icon, PathToQt(root), Bytes(root));
    // Connected after the entries are added, because the first one added becomes current and would
    // raise the signal.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) { DriveChosen(index); });
}

std::string TDriveComboBox::Drive() const
{
    return currentIndex() < 0 ? std::string() : FromBytes(currentData().toByteArray());
}

void TDriveComboBox::ShowDriveOf(const std::string& folder)
{
    // Picks the longest root that holds the folder. With "/", "/media" and "/media/usb" in the
    // list, "/media/usb/music" selects the last, while "/media/usb2" selects "/media" because a
    // root must be followed by a separator.
    int best = -1;
    size_t bestLength = 0;
    for (int i = 0; i < count(); ++i) {
        const std::string root = FromBytes(itemData(i).toByteArray());
        const bool holds = root == std::string(1, PathDelim) || folder == root ||
                           folder.rfind(root + PathDelim, 0) == 0;
        if (holds && (best < 0 || root.size() > bestLength)) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best < 0 || best == currentIndex()) return;
    // Without the flag, setCurrentIndex would reach DriveChosen, which would send the folder list
    // from the folder just opened to the drive's root.
    syncing_ = true;
    setCurrentIndex(best);
    syncing_ = false;
}

void TDriveComboBox::DriveChosen(int index)
{
    if (syncing_ || index < 0 || !dirList_) return;
    const std::string root = FromBytes(itemData(index).toByteArray());
    CallHandler([this, root] { dirList_->SetDirectory(root); });
}

// --- TDirectoryListBox ---

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QListWidget(parent), directory_(NormalizeFolder(CurrentFolder()))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The row number is captured rather than the item, because opening the entry refills the
        // list and deletes its items.
        const int index = row(item);
        CallHandler([this, index] { OpenEntry(index); });
    });
    Fill();
}

void TDirectoryListBox::SetFileList(TFileListBox* fileList)
{
    fileList_ = fileList;
    if (fileList_) fileList_->SetDirectory(directory_);
}

bool TDirectoryListBox::SetDirectory(const std::string& folder)
{
    const std::string normalized = NormalizeFolder(folder);
    // A folder that cannot be opened changes nothing: the old folder, the lists and the drive stay
    // as they were.
    if (!CanOpenFolder(normalized)) return false;
    directory_ = normalized;
    Fill();
    if (driveCombo_) driveCombo_->ShowDriveOf(directory_);
    if (fileList_) fileList_->SetDirectory(directory_);
    return true;
}

std::string TDirectoryListBox::EntryPath(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? FromBytes(entry->data(Qt::UserRole).toByteArray()) : std::string();
}

void TDirectoryListBox::OpenEntry(int index)
{
    // This copy outlives the entry it came from, which goes away when SetDirectory refills the
    // list.
    const std::string path = EntryPath(index);
    if (!path.empty()) SetDirectory(path);
}

// Lists the path from the root down to the open folder, then its subfolders one level deeper. For
// "/home/music" the rows are "/", "home" behind 2 spaces and "music" behind 4, followed by the
// subfolders behind 6.
void TDirectoryListBox::Fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto add = [this](const QIcon& icon, int level, const std::string& name,
                      const std::string& path) {
        auto* entry = new QListWidgetItem(icon, QString(2 * level, ' ') + PathToQt(name), this);
        entry->setData(Qt::UserRole, Bytes(path));
    };
    const auto parts = Components(directory_);
    add(open, 0, std::string(1, PathDelim), PathOf(parts, 0));
    for (size_t i = 0; i < parts.size(); ++i)
        add(open, static_cast<int>(i) + 1, parts[i], PathOf(parts, i + 1));
    // Taken before the subfolders are added, when the last row is still the open folder itself.
    const int current = count() - 1;
    auto subfolders = FindSubfolders(directory_);
    std::sort(subfolders.begin(), subfolders.end(), NameBefore);
    for (const std::string& name : subfolders)
        add(closed, static_cast<int>(parts.size()) + 1, name, JoinPath(directory_, name));
    setCurrentRow(current);
}

// --- TFileListBox ---

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing the list or selecting a row from code also raises this signal; the flag keeps
        // those from reaching OnChange.
        if (!programSelection_) RaiseChange();
    });
}

void TFileListBox::SetMask(const std::string& mask)
{
    mask_ = mask;
    // Before a folder is set the mask is only stored, and the first SetDirectory applies it.
    if (!directory_.empty()) SetDirectory(directory_);
}

void TFileListBox::SetDirectory(const std::string& folder)
{
    directory_ = folder;
    names_.clear();
    const auto patterns = SplitMask(mask_);
    // All names are fetched once and tested here, so a file that fits two patterns of the mask is
    // listed once.
    for (const std::string& name : FindFiles(folder, "*")) {
        const bool matches =
            std::any_of(patterns.begin(), patterns.end(),
                        [&](const std::string& p) { return MatchesMask(name, p); });
        if (matches) names_.push_back(name);
    }
    std::sort(names_.begin(), names_.end(), NameBefore);
    {
        programSelection_ = true;
        clear();
        const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
        // Rows are added in the order of names_. FileName uses the row as an index into names_, so
        // the two must stay in step and the widget must not be sorted on its own.
        for (const std::string& name : names_) addItem(new QListWidgetItem(icon, PathToQt(name)));
        programSelection_ = false;
    }
    // One notice per reload, after both names_ and the rows are complete. It is sent even when the
    // same files come back.
    RaiseChange();
}

int TFileListBox::IndexOfName(const std::string& name) const
{
    // An exact match goes first, so with "Song.mid" and "song.mid" both present each name finds
    // its own row. Otherwise the first name equal apart from case is taken, and -1 means none.
    const auto exact = std::find(names_.begin(), names_.end(), name);
    if (exact != names_.end()) return static_cast<int>(exact - names_.begin());
    for (size_t i = 0; i < names_.size(); ++i)
        if (SameTextAscii(names_[i], name)) return static_cast<int>(i);
    return -1;
}

int TFileListBox::ItemIndex() const
{
    // Asks for the selection, not the current row, since Qt can keep a current row after the
    // selection is cleared.
    const auto selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void TFileListBox::SetItemIndex(int index)
{
    // Selecting from code does not raise OnChange. An index out of range, such as the -1 from
    // IndexOfName, clears the selection.
    programSelection_ = true;
    if (index >= 0 && index < count()) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(index));
    } else {
        clearSelection();
    }
    programSelection_ = false;
}

std::string TFileListBox::FileName() const
{
    const int index = ItemIndex();
    return index < 0 ? std::string() : JoinPath(directory_, names_[static_cast<size_t>(index)]);
}

void TFileListBox::RaiseChange()
{
    if (OnChange) CallHandler(OnChange);
}

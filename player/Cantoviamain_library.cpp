// The music library, the artist tree and the library refresh.
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Dispatch.h"
#include "player/Cantoviamain.h"
#include "player/rules/ArtistTree.h"
#include "player/rules/LibraryScan.h"
#include "player/rules/PlaylistFile.h"

#include <exception>
#include <functional>
#include <utility>

namespace {

// The scan of the rebuild that is running: one listing of the lyrics folder serves all of
// its songs. A call outside a rebuild makes a scan of its own.
TLibraryScan* runningScan = nullptr;

TID3v1& MainTag()
{
    // Start-up creates the tag reader; a rebuild asked for before it still needs one.
    if (!MainForm->ID3Tag) MainForm->ID3Tag = std::make_unique<TID3v1>();
    return *MainForm->ID3Tag;
}

TLibraryScan MakeScan()
{
    return TLibraryScan(MainForm->Library, MainTag(), MainForm->ProgramDir,
                        [](const std::string& text, const std::string& path) {
                            Dialogs().ShowMessage(TBoxText(text).Path(path));
                        });
}

void WithScan(const std::function<void(TLibraryScan&)>& work)
{
    if (runningScan) {
        work(*runningScan);
        return;
    }
    TLibraryScan scan = MakeScan();
    work(scan);
}

// The all-files node: the tree's first root. A tree that lacks it gets it here, so the
// rebuild always has its first node to keep.
TTreeNode* AllFilesNode(TTreeView& tree)
{
    if (TTreeNode* first = tree.FirstNode()) return first;
    return tree.AddRoot(AllFilesText, DriveImage);
}

void DeleteAllButFirstNode(TTreeView& tree)
{
    tree.BeginUpdate();
    for (int root = tree.topLevelItemCount() - 1; root >= 1; --root)
        tree.Delete(tree.topLevelItem(root));
    tree.EndUpdate();
}

void AddPlaylistNodes(TTreeView& tree, const std::string& programDir)
{
    tree.BeginUpdate();
    tree.AddRoot(PlaylistsText, NoteImage);
    // Looked up afresh for every name: a playlist named "Playlists" takes the ones after it.
    for (const auto& name : ListPlaylistNames(programDir))
        TTreeView::ShowAsPath(tree.AddChild(FindTreeNode(PlaylistsText), name, NoteImage));
    tree.EndUpdate();
}

// The last node in tree order whose text is the remembered one or "All Files".
TTreeNode* NodeToReselect(const TTreeView& tree, const std::string& rememberedText)
{
    const std::vector<TTreeNode*> nodes = tree.NodesInTreeOrder();
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        const std::string text = TTreeView::Text(*node);
        if (text == rememberedText || text == AllFilesText) return *node;
    }
    return nullptr;
}

// The file of a row: straight from the library for the rows the music list sources from it.
std::string FileOfRow(const TStringGrid& grid, int row)
{
    const int key = grid.RowKey(row);
    if (key >= 1 && key <= MainForm->SongCount) return MainForm->Library.Files[key];
    return grid.Cells(5, row);
}

// Puts the current row on the row furthest down that holds the remembered file, else on
// row 1, with the same outcome as walking up from the last row: each step of that walk
// raises the list's click, so the click runs once, on the row reached, whenever the list
// has more than one song (with one song the row never moves and nothing is clicked).
void RestoreRow(TMainForm& form, const std::string& rememberedFile)
{
    TStringGrid& grid = *form.SongGrid;
    const int last = grid.RowCount() - 1;
    if (last < 1) return;
    int row = last;
    while (row > 1 && FileOfRow(grid, row) != rememberedFile) --row;
    grid.SetRow(row);
    if (last > 1) form.SongGridClick();
}

// Holds the tree's change event and the list's click while the rebuild moves the selection
// and the rows itself: the list is filled once, for the node the rebuild ends on.
class TRebuildScope {
public:
    explicit TRebuildScope(TMainForm& form)
        : form_(form),
          treeChange_(std::exchange(form.SongTree->OnChange, nullptr)),
          gridClick_(std::exchange(form.SongGrid->OnClick, nullptr))
    {
        form_.Rebuilding = true;
    }
    ~TRebuildScope()
    {
        form_.SongTree->OnChange = std::move(treeChange_);
        form_.SongGrid->OnClick = std::move(gridClick_);
        form_.Rebuilding = false;
        Screen->SetCursor(TCursor::crDefault);
        // A song end that found the list emptied by this rebuild goes on now, with the
        // handlers back in place; not after a rebuild that failed.
        if (std::uncaught_exceptions() > uncaught_)
            form_.SongEndAwaitsRebuild = false;
        else
            CallHandler(PlayNextAfterRebuild);
    }
    TRebuildScope(const TRebuildScope&) = delete;
    TRebuildScope& operator=(const TRebuildScope&) = delete;

private:
    TMainForm& form_;
    const int uncaught_ = std::uncaught_exceptions();
    std::function<void(TTreeNode*)> treeChange_;
    std::function<void()> gridClick_;
};

}  // namespace

void AddSongToLibrary(const std::string& fileName)
{
    WithScan([&](TLibraryScan& scan) { scan.AddSong(fileName); });
}

void ScanFolder(const std::string& folder)
{
    WithScan([&](TLibraryScan& scan) { scan.ScanFolder(folder); });
}

void ScanMusicFolders()
{
    TLibraryScan scan = MakeScan();
    TLibraryScan* const outer = std::exchange(runningScan, &scan);
    struct TRestore {
        TLibraryScan* outer;
        ~TRestore() { runningScan = outer; }
    } restore{outer};
    scan.ScanMusicFolders(MainForm->MusicPath);
}

void SortLibrary()
{
    SortLibrary(MainForm->Library);
}

void BuildArtistTree()
{
    std::vector<TTreeNodeShape> shape;
    AppendArtistNodes(shape, MainForm->Library);
    std::vector<TTreeView::TNewNode> nodes;
    nodes.reserve(shape.size());
    for (TTreeNodeShape& node : shape)
        nodes.push_back({std::move(node.Text), node.Image, node.Parent});
    MainForm->SongTree->AddNodes(nodes);
}

TTreeNode* FindTreeNode(const std::string& text)
{
    const std::vector<TTreeNode*> nodes = MainForm->SongTree->NodesInTreeOrder();
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
        if (TTreeView::Text(*node) == text) return *node;
    return nullptr;
}

// A call while a rebuild runs (one of its message boxes lets the timers tick) does nothing:
// the running rebuild reads every file afresh anyway, and a second one inside it would pull
// the library out from under the first.
void RefreshMusicList()
{
    TMainForm& form = *MainForm;
    if (form.Rebuilding) return;
    TRebuildScope scope(form);
    TTreeView& tree = *form.SongTree;
    TStringGrid& grid = *form.SongGrid;

    Screen->SetCursor(TCursor::crHourGlass);
    const std::string rememberedFile = grid.Cells(5, grid.Row());
    std::string rememberedNode;
    if (tree.Count() > 3 && tree.Selected()) rememberedNode = TTreeView::Text(tree.Selected());

    tree.SetSelected(AllFilesNode(tree));
    grid.SetRowCount(1);
    ClearLibrary(form.Library);
    DeleteAllButFirstNode(tree);
    AddPlaylistNodes(tree, form.ProgramDir);

    form.SongCount = 0;
    ScanMusicFolders();
    SortLibrary();
    BuildArtistTree();

    tree.SetImageIndex(tree.FirstNode(), DriveImage);
    tree.SetSelected(FindTreeNode(AllFilesText));
    Screen->SetCursor(TCursor::crDefault);
    // The shuffle seeds its generator from the clock at every pick: nothing to seed here.
    tree.SetSelected(NodeToReselect(tree, rememberedNode));

    // A playlist node whose file cannot be read shows the error box and leaves the header
    // row alone; the rebuild itself is done, so it ends normally.
    CallHandler([&form] { form.SongTreeChange(); });
    RestoreRow(form, rememberedFile);
    Screen->SetCursor(TCursor::crDefault);
}

void TMainForm::RefreshMenuClick()
{
    if (Rebuilding) return;
    repaint();
    RefreshMusicList();
}

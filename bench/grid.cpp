// Filling the music list and the artist tree, each against its floor: a 50,000-song list from
// a source (the grid keeps keys, not cells) against a bare lazy model/view (a table model that
// makes a cell's text only when the view asks for it), each followed by painting the first
// screen; the row-by-row owned fill and one QTableWidgetItem per cell for contrast; 5,000 tree
// nodes filled as the library rebuild fills them against a bare QTreeWidget batch insert. The
// ratios are printed last.
#include <benchmark/benchmark.h>
#include <QAbstractTableModel>
#include <QApplication>
#include <QPixmap>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/QtText.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TreeView.h"

// Used only while the platform library has no dispatcher of its own.
__attribute__((weak)) void CallHandler(const std::function<void()>& handler)
{
    handler();
}

namespace {

constexpr int kSongs = 50000;
constexpr int kCols = 6;

// Serves cells on demand: a key is an index into rows, and the column picks one of the six texts.
class Library : public TGridSource {
public:
    Library()
    {
        // Song 84 becomes Artist 2, Album 8, track "  5" and "Yes", since 84 divides by 3; song 85
        // has that third cell empty.
        for (int i = 0; i < kSongs; ++i) {
            const std::string n = std::to_string(i);
            rows.push_back({"Artist " + std::to_string(i / 40), "Title of song " + n,
                            i % 3 ? "" : "Yes", "Album " + std::to_string(i / 10),
                            "  " + std::to_string(i % 10 + 1),
                            "/home/user/Music/Artist/Album/" + n + " Title of song.mp3"});
        }
    }
    // Neither index is checked, so col must stay below kCols and key below kSongs. The text is
    // returned as a copy.
    std::string Cell(int col, int key) const override { return rows[key][col]; }

    std::vector<std::vector<std::string>> rows;
};

// Built on the first call and kept until the program ends, so grids may hold its address and all
// benchmarks share the same texts.
const Library& TheLibrary()
{
    static const Library library;
    return library;
}

// Key i stands at position i, so the grid shows the songs in the order of rows.
std::vector<int> AllKeys()
{
    std::vector<int> keys(kSongs);
    for (int i = 0; i < kSongs; ++i) keys[i] = i;
    return keys;
}

// Mean seconds per iteration, by benchmark, for the ratios printed at the end.
std::map<std::string, double> seconds;

// Times the body of each iteration; `reset` runs untimed after it.
template <typename Body, typename Reset>
void TimeEach(benchmark::State& state, const char* name, Body body, Reset reset)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        total += took;
        reset();
    }
    // With --benchmark_repetitions the best repetition counts: the least disturbed by others.
    const double mean = total / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    const auto known = seconds.find(name);
    seconds[name] = known == seconds.end() ? mean : std::min(known->second, mean);
}

// Taking the common base class gives both kinds of grid the same size, which keeps their first
// screens comparable.
void ShowGrid(QTableView& grid)
{
    grid.resize(900, 600);
    grid.show();
}

// Times handing over the keys alone; no painting is forced inside the loop.
void BM_SourceRowsFill(benchmark::State& state)
{
    TStringGrid grid(kCols);
    ShowGrid(grid);
    grid.SetSource(&TheLibrary());
    const std::vector<int> keys = AllKeys();
    for (auto _ : state) {
        grid.SetSourceRows(keys);
        benchmark::DoNotOptimize(grid.RowCount());
        state.PauseTiming();
        // Emptied with the clock stopped, so each pass fills an empty list and the clearing isn't
        // counted.
        grid.SetSourceRows({});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SourceRowsFill)->Unit(benchmark::kMillisecond);

void BM_SourceRowsFillAndPaint(benchmark::State& state)
{
    TStringGrid grid(kCols);
    ShowGrid(grid);
    grid.SetSource(&TheLibrary());
    const std::vector<int> keys = AllKeys();
    TimeEach(
        state, "grid fill",
        [&] {
            grid.SetSourceRows(keys);
            QPixmap screen = grid.grab();
            benchmark::DoNotOptimize(screen);
        },
        [&] { grid.SetSourceRows({}); });
}
BENCHMARK(BM_SourceRowsFillAndPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reference (the floor): a bare lazy model over the same rows, reset to show them all.
class TLazyLibraryModel : public QAbstractTableModel {
public:
    void Show(int rows)
    {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : kCols;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        return ToQt(TheLibrary().rows[index.row()][index.column()]);
    }

private:
    int rows_ = 0;
};

void BM_LazyModelFillAndPaint_Reference(benchmark::State& state)
{
    QTableView view;
    TLazyLibraryModel model;
    view.setModel(&model);
    ShowGrid(view);
    TimeEach(
        state, "lazy model/view fill",
        [&] {
            model.Show(kSongs);
            QPixmap screen = view.grab();
            benchmark::DoNotOptimize(screen);
        },
        [&] { model.Show(0); });
}
BENCHMARK(BM_LazyModelFillAndPaint_Reference)->UseManualTime()->Unit(benchmark::kMillisecond);

// The grid grown one row at a time with its six cells written, as a literal fill would.
void BM_OwnedRowsFillAndPaint(benchmark::State& state)
{
    TStringGrid grid(kCols);
    ShowGrid(grid);
    const Library& library = TheLibrary();
    for (auto _ : state) {
        for (int i = 0; i < kSongs; ++i) {
            // Data rows start at 1, so the row must exist before its cells are written: from a
            // count of 1, song 0 raises it to 2 and fills row 1.
            grid.SetRowCount(grid.RowCount() + 1);
            for (int c = 0; c < kCols; ++c) grid.SetCells(c, i + 1, library.rows[i][c]);
        }
        QPixmap screen = grid.grab();
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        // Back to 1 rather than 0, because the next pass writes song i to row i + 1 and counts on
        // that row being the last.
        grid.SetRowCount(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OwnedRowsFillAndPaint)->Unit(benchmark::kMillisecond);

// Reference: one QTableWidgetItem per cell.
void BM_TableWidgetFillAndPaint_Reference(benchmark::State& state)
{
    QTableWidget table(0, kCols);
    ShowGrid(table);
    const Library& library = TheLibrary();
    for (auto _ : state) {
        // Rows are made in one go, since setItem needs an existing row. The table owns the items
        // it is given.
        table.setRowCount(kSongs);
        for (int i = 0; i < kSongs; ++i) {
            for (int c = 0; c < kCols; ++c) {
                table.setItem(i, c, new QTableWidgetItem(ToQt(library.rows[i][c])));
            }
        }
        QPixmap screen = table.grab();
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        // Dropping the rows deletes their items, so the frees stay out of the timing.
        table.setRowCount(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TableWidgetFillAndPaint_Reference)->Unit(benchmark::kMillisecond);

// The artist tree: 1,250 artists with 3 albums each, filled between BeginUpdate/EndUpdate.
constexpr int kArtists = 1250;
// 1,250 artists plus 1,250 * 3 albums make the 5,000 nodes.
constexpr int kAlbums = 3;

// The nodes as the library rebuild hands them to the tree: artists with their albums.
std::vector<TTreeView::TNewNode> ArtistNodes()
{
    std::vector<TTreeView::TNewNode> nodes;
    for (int a = 0; a < kArtists; ++a) {
        const int artist = static_cast<int>(nodes.size());
        nodes.push_back({"Artist " + std::to_string(a), 1, -1});
        for (int b = 0; b < kAlbums; ++b)
            nodes.push_back({"Album " + std::to_string(b), 2, artist});
    }
    return nodes;
}

// Fills a shown tree of kind Tree with `fill`, then paints it; emptied untimed after each.
template <typename Tree, typename Fill>
void TimeTreeFill(benchmark::State& state, const char* name, Fill fill)
{
    Tree tree;
    tree.setHeaderHidden(true);
    tree.resize(200, 600);
    tree.show();
    TimeEach(
        state, name,
        [&] {
            fill(tree);
            QPixmap screen = tree.grab();
            benchmark::DoNotOptimize(screen);
        },
        [&] { tree.clear(); });
}

void BM_TreeFill5000(benchmark::State& state)
{
    TimeTreeFill<TTreeView>(state, "tree fill",
                            [](TTreeView& tree) { tree.AddNodes(ArtistNodes()); });
}
BENCHMARK(BM_TreeFill5000)->UseManualTime()->Unit(benchmark::kMillisecond);

// For contrast: the same nodes added one at a time between BeginUpdate and EndUpdate.
void BM_TreeFillOneNodeAtATime5000(benchmark::State& state)
{
    TimeTreeFill<TTreeView>(state, "tree fill, one node at a time", [](TTreeView& tree) {
        tree.BeginUpdate();
        std::vector<TTreeNode*> made;
        for (const TTreeView::TNewNode& node : ArtistNodes()) {
            made.push_back(node.Parent < 0
                               ? tree.AddRoot(node.Text, node.ImageIndex)
                               : tree.AddChild(made[node.Parent], node.Text, node.ImageIndex));
        }
        tree.EndUpdate();
    });
}
BENCHMARK(BM_TreeFillOneNodeAtATime5000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reference (the floor): the same nodes built detached and inserted into a bare QTreeWidget in
// one batch.
void BM_TreeWidgetBatchFill5000_Reference(benchmark::State& state)
{
    TimeTreeFill<QTreeWidget>(state, "bare QTreeWidget batch insert", [](QTreeWidget& tree) {
        QList<QTreeWidgetItem*> roots;
        for (int a = 0; a < kArtists; ++a) {
            auto* artist = new QTreeWidgetItem(QStringList(ToQt("Artist " + std::to_string(a))));
            for (int b = 0; b < kAlbums; ++b) {
                artist->addChild(
                    new QTreeWidgetItem(QStringList(ToQt("Album " + std::to_string(b)))));
            }
            roots.push_back(artist);
        }
        tree.addTopLevelItems(roots);
    });
}
BENCHMARK(BM_TreeWidgetBatchFill5000_Reference)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRatio(const char* what, const char* reference, const char* target)
{
    if (!seconds.count(what) || !seconds.count(reference)) return;
    std::printf("  %-32s %9.3f ms   %-30s %9.3f ms   %6.2fx  %s\n", what, 1000 * seconds[what],
                reference, 1000 * seconds[reference], seconds[what] / seconds[reference], target);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TheLibrary();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nAgainst the floor, in one run (fill and first paint)\n");
    PrintRatio("grid fill", "lazy model/view fill", "");
    PrintRatio("tree fill", "bare QTreeWidget batch insert", "(target <= 1.3x)");
    PrintRatio("tree fill, one node at a time", "bare QTreeWidget batch insert", "");
    return 0;
}

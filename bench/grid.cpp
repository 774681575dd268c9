// Filling the music list and the artist tree: a 50,000-song list from a source (the grid
// keeps keys, not cells) against one item per cell in a QTableWidget, each followed by
// painting the first screen; the row-by-row owned fill; 5,000 tree nodes against a bare
// QTreeWidget batch insert.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPixmap>
#include <QTableWidget>
#include <QTreeWidget>

#include <cstdlib>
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
    for (auto _ : state) {
        grid.SetSourceRows(keys);
        // grab() renders the widget at once, without waiting for the event loop, so the painting
        // falls inside the timed part.
        QPixmap screen = grid.grab();
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        grid.SetSourceRows({});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SourceRowsFillAndPaint)->Unit(benchmark::kMillisecond);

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

void BM_TreeFill5000(benchmark::State& state)
{
    TTreeView tree;
    tree.resize(200, 600);
    tree.show();
    for (auto _ : state) {
        tree.BeginUpdate();
        for (int a = 0; a < kArtists; ++a) {
            TTreeNode* artist = tree.AddRoot("Artist " + std::to_string(a), 1);
            for (int b = 0; b < kAlbums; ++b) {
                tree.AddChild(artist, "Album " + std::to_string(b), 2);
            }
        }
        // Ends the update before the grab and within the timed part, so work put off until here is
        // counted too.
        tree.EndUpdate();
        QPixmap screen = tree.grab();
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        // Without this, every pass would add another 5,000 nodes to the tree.
        tree.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TreeFill5000)->Unit(benchmark::kMillisecond);

// Reference: the same nodes built detached and inserted into a QTreeWidget in one batch.
void BM_TreeWidgetBatchFill5000_Reference(benchmark::State& state)
{
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.resize(200, 600);
    tree.show();
    for (auto _ : state) {
        QList<QTreeWidgetItem*> roots;
        for (int a = 0; a < kArtists; ++a) {
            auto* artist = new QTreeWidgetItem(QStringList(ToQt("Artist " + std::to_string(a))));
            for (int b = 0; b < kAlbums; ++b) {
                artist->addChild(
                    new QTreeWidgetItem(QStringList(ToQt("Album " + std::to_string(b)))));
            }
            roots.push_back(artist);
        }
        // The tree takes ownership of the artists, and through them of their albums; clear() below
        // deletes them all.
        tree.addTopLevelItems(roots);
        QPixmap screen = tree.grab();
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        tree.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TreeWidgetBatchFill5000_Reference)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed. The 0 keeps a
    // value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the songs now, so that no benchmark pays for it.
    TheLibrary();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

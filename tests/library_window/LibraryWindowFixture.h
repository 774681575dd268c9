#pragma once
// The main window over a music folder of the test's own, with readers for the tree (one line
// per node, indented two blanks per level) and for the music list's columns.
#include "player/Cantoviamain.h"
#include "tests/support_ui/MainWindowFixture.h"

#include <string>
#include <vector>

namespace librarywindow {

class LibraryWindowTest : public MainWindowTest {
public:
    // Starts the program with the music folder as its music path (the settings file keeps
    // it, so start-up scans it and nothing else).
    void Start(const std::string& musicPath = "")
    {
        WriteSettings({"musicpath=" + (musicPath.empty() ? MusicPathOfMusicFolder() : musicPath)});
        CreateAndStart();
    }

    // A file that ends in ".mp3" and has no tag (its last 128 bytes do not begin "TAG").
    std::string AddUntaggedSong(const std::string& relative, size_t size = 512)
    {
        return temp.WriteFile("music/" + relative, std::string(size, '\x01'));
    }

    static std::vector<std::string> TreeLines()
    {
        std::vector<std::string> lines;
        for (TTreeNode* node : MainForm->SongTree->NodesInTreeOrder())
            lines.push_back(std::string(2 * TTreeView::Level(node), ' ') + TTreeView::Text(node));
        return lines;
    }

    static std::string SelectedText()
    {
        TTreeNode* node = MainForm->SongTree->Selected();
        return node ? TTreeView::Text(node) : "(none)";
    }

    // The cells of one column in rows 1 and on.
    static std::vector<std::string> Column(int col)
    {
        std::vector<std::string> cells;
        for (int row = 1; row < MainForm->SongGrid->RowCount(); ++row)
            cells.push_back(MainForm->SongGrid->Cells(col, row));
        return cells;
    }

    // Selects a node as the user would; the tree's change event fills the list.
    static void Select(TTreeNode* node) { MainForm->SongTree->SetSelected(node); }
    static void Select(const std::string& text) { Select(FindTreeNode(text)); }

    // The album node under the n-th artist node (from 0) bearing artistText.
    static TTreeNode* AlbumOf(const std::string& artistText, const std::string& albumText,
                              int artistIndex = 0)
    {
        for (TTreeNode* node : MainForm->SongTree->NodesInTreeOrder()) {
            if (TTreeView::Level(node) != 0 || TTreeView::Text(node) != artistText) continue;
            if (artistIndex-- > 0) continue;
            for (int i = 0; i < node->childCount(); ++i)
                if (TTreeView::Text(node->child(i)) == albumText) return node->child(i);
        }
        return nullptr;
    }
};

}  // namespace librarywindow

#pragma once
// A started main window whose library and music list the test fills directly: each song is
// a real tagged file (so the music list can play it), entered into the library in the order
// given and shown in SongGrid as rows 1...
#include "platform/core/FileSystem.h"
#include "platform/core/TextFile.h"
#include "platform/ui/QtText.h"
#include "player/Cantoviamain.h"
#include "tests/support_ui/MainWindowFixture.h"

#include <QItemSelection>
#include <QListWidget>

#include <optional>
#include <string>
#include <vector>

class PlaylistsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A fresh sponsor image keeps the song start from fetching or warning.
        temp.WriteFile("program/bin/data1.jpg", "not decoded here");
    }

    // Starts the windows afresh (settings that an earlier start left are replaced).
    void Start()
    {
        WriteSettings({"musicpath=" + MusicPathOfMusicFolder()});
        CreateAndStart();
        dialogs->shown.clear();
    }

    // Songs "Artist n" - "Song n" (n from 1) in the library and the music list.
    std::vector<std::string> NumberedSongs(int count)
    {
        std::vector<std::string> files;
        for (int n = 1; n <= count; ++n) {
            const std::string number = std::to_string(n);
            files.push_back(
                AddSong("song" + number + ".mp3", "Artist " + number, "Song " + number));
        }
        SetLibrary(files);
        return files;
    }

    // The library holds one entry per file, titled after its position; the music list
    // shows them all.
    void SetLibrary(const std::vector<std::string>& files)
    {
        TLibrary& library = MainForm->Library;
        ClearLibrary(library);
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string number = std::to_string(i + 1);
            AppendLibraryEntry(library, {"Artist " + number, "Song " + number, "Album",
                                         "  0" + number, files[i], ""});
        }
        std::vector<int> keys;
        for (int n = 1; n <= library.SongCount; ++n) keys.push_back(n);
        MainForm->SongGrid->SetSourceRows(keys);
    }

    // Selects rows top..bottom of the music list as one block, as a shift-click does.
    static void SelectBlock(int top, int bottom)
    {
        TStringGrid* grid = MainForm->SongGrid;
        grid->SetRow(top);
        const QAbstractItemModel* model = grid->model();
        grid->selectionModel()->select(
            QItemSelection(model->index(top - 1, 0), model->index(bottom - 1, 5)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::string PlaylistPath(const std::string& name) const
    {
        return programDir + "/Playlists/" + name + ".txt";
    }

    static void OpenPanel() { MainForm->AddEditPlaylists1->trigger(); }

    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < MainForm->PlaylistListBox->count(); ++i)
            names.push_back(FromQt(MainForm->PlaylistListBox->item(i)->text()));
        return names;
    }

    static std::optional<std::string> SelectedName()
    {
        const auto items = MainForm->PlaylistListBox->selectedItems();
        if (items.isEmpty()) return std::nullopt;
        return FromQt(items.front()->text());
    }

    // The user chooses the name in the list.
    static void Choose(const std::string& name)
    {
        QListWidget* list = MainForm->PlaylistListBox;
        for (int i = 0; i < list->count(); ++i)
            if (FromQt(list->item(i)->text()) == name) list->setCurrentRow(i);
    }

    // One column of the playlist grid's song rows.
    static std::vector<std::string> GridColumn(int col)
    {
        std::vector<std::string> cells;
        for (int row = 1; row < MainForm->PlayListGrid->RowCount(); ++row)
            cells.push_back(MainForm->PlayListGrid->Cells(col, row));
        return cells;
    }
    static std::vector<std::string> GridFiles() { return GridColumn(5); }
    static std::vector<std::string> GridTitles() { return GridColumn(1); }
};

// The music list: filled from the selected tree node; a click shows the row's song.
#include "platform/ui/QtText.h"
#include "player/Cantoviamain.h"
#include "player/rules/MusicList.h"

#include <functional>
#include <optional>
#include <utility>

namespace {

const char* const MusicListColumns[] = {"ARTIST", "SONG", "LYRICS", "ALBUM", "TRACK", "FILE"};
constexpr int HeaderRowColor = 4542783;

TMusicListSelection SelectionOf(const TTreeNode* node)
{
    if (!node) return SelectionForNode("", std::nullopt);  // lists nothing: no artist is empty
    const TTreeNode* parent = TTreeView::Parent(node);
    return SelectionForNode(
        TTreeView::Text(node),
        parent ? std::optional<std::string>(TTreeView::Text(parent)) : std::nullopt);
}

void WriteHeaderRow(TStringGrid& grid)
{
    for (int col = 0; col < 6; ++col)
        if (grid.Cells(col, 0) != MusicListColumns[col])
            grid.SetCells(col, 0, MusicListColumns[col]);
    grid.SetFixedColor(DelphiColor(HeaderRowColor));
}

}  // namespace

void TMainForm::SongTreeChange()
{
    // A fill does not run the click: the displays above the list keep their song.
    auto click = std::exchange(SongGrid->OnClick, nullptr);
    struct TRestoreClick {
        TStringGrid* grid;
        std::function<void()>& click;
        ~TRestoreClick() { grid->OnClick = std::move(click); }
    } restore{SongGrid, click};

    WriteHeaderRow(*SongGrid);
    mp3player->SetDeviceTypeAutoSelect();
    DeviceKind = "MP3";
    const TMusicListSelection selection = SelectionOf(SongTree->Selected());
    AddtoPlaylistMenu->setVisible(selection.ShowsEditPlaylists);

    std::vector<int> entries;
    try {
        entries = MusicListEntries(Library, selection, ProgramDir);
    } catch (...) {
        SongGrid->SetRowCount(1);  // an unreadable playlist ends the fill on the header row
        throw;
    }
    // Row 1 (or the header row of an empty list) becomes current, shown from the top.
    SongGrid->SetSourceRows(std::move(entries));
}

void TMainForm::SongGridClick()
{
    if (Timer1->Enabled()) return;  // the displays show the song that plays or is paused
    const int row = SongGrid->Row();
    if (row == 0) return;
    SongDisplay->SetCaption(SongGrid->Cells(1, row));
    ArtistDisplay->SetCaption(SongGrid->Cells(0, row));
}

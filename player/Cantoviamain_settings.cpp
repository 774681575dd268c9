// The settings file: read at start-up into the window's components, written at shut-down.
#include "platform/core/FileReplace.h"
#include "player/Cantoviamain.h"
#include "player/rules/SettingsFile.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <exception>

namespace {
TScreenArea AreaOf(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

// The tree's width from the file, kept between its minimum and what leaves the music list its
// own minimum; the list takes the rest of the splitter.
void ApplyTreeWidth(TMainForm& form, int wanted)
{
    const auto sizes = form.Splitter1->sizes();
    const int room = sizes.value(0) + sizes.value(1);
    const int listMin = std::max(TreeMinWidth, form.SongGrid->minimumSizeHint().width());
    const int tree = BoundedTreeWidth(wanted, room, listMin);
    form.Splitter1->setSizes({tree, std::max(0, room - tree)});
}

// Applies what the file held to the components, each value brought into its range first; a
// setting the file lacks keeps what the layout and the earlier start-up steps gave it. The
// ticks only decide what the next song start shows.
void ApplyFound(TMainForm& form, const TSettingsFound& found)
{
    if (found.MusicPath) form.MusicPath = *found.MusicPath;
    if (found.Top) form.StoredTop = *found.Top;
    if (found.Left) form.StoredLeft = *found.Left;
    if (found.Height) form.SetHeight(BoundedWindowSize(*found.Height, Screen->DesktopHeight()));
    if (found.Width) form.SetWidth(BoundedWindowSize(*found.Width, Screen->DesktopWidth()));
    if (found.VolumeThumbLeft) SetLeft(form.VolumeThumb, BoundedThumbLeft(*found.VolumeThumbLeft));
    if (found.TreeWidth) ApplyTreeWidth(form, *found.TreeWidth);
    for (int c = 0; c < SettingsColumnCount; ++c)
        if (found.ColumnWidths[c]) form.SongGrid->SetColWidths(c, BoundedColumnWidth(*found.ColumnWidths[c]));
    if (found.ShowMusicList) {
        form.SongListPanel->setVisible(*found.ShowMusicList);
        form.ViewMusicList->setChecked(*found.ShowMusicList);
    }
    if (found.ShowLyricsPanel) form.PanelView->setChecked(*found.ShowLyricsPanel);
    if (found.ShowLyricsBanner) form.BannerView->setChecked(*found.ShowLyricsBanner);
    if (found.ShowFullScreen) form.ViewFullScreen->setChecked(*found.ShowFullScreen);
    if (found.Scramble) {
        if (*found.Scramble)
            form.ScrambleOnButtonClick();
        else
            form.ScrambleOffButtonClick();
    }
}
}  // namespace

TWindowPlace ReachableMainWindowPlace(TWindowPlace place, int width, int height)
{
    std::vector<TScreenArea> monitors;
    for (const QRect& monitor : Screen->Monitors()) monitors.push_back(AreaOf(monitor));
    return ReachablePlace(place, width, height, monitors, AreaOf(Screen->WorkArea()));
}

std::string TMainForm::SettingsFileName() const
{
    return ProgramDir + "/" + ::SettingsFileName;
}

void TMainForm::ReadSettingsFile()
{
    // Lines read before an input error stay in effect; the error then ends start-up.
    TSettingsFound found;
    std::exception_ptr failure;
    try {
        ::ReadSettingsFile(SettingsFileName(), found);
    } catch (...) {
        failure = std::current_exception();
    }
    ApplyFound(*this, found);
    SettingsReadFailed = failure != nullptr;
    if (failure) std::rethrow_exception(failure);
}

// The panels' own visibility counts (isHidden): at shut-down the window itself is already
// closed, so nothing in it is visible on the screen.
void TMainForm::WriteSettingsFile()
{
    if (SettingsReadFailed) throw CannotCreateFileError(SettingsFileName());
    TSettingsValues values;
    values.MusicPath = MusicPath;
    values.Top = Top();
    values.Left = Left();
    values.Height = KeptWindowHeight(Height(), !LyricsPanel->isHidden());
    values.Width = Width();
    values.VolumeThumbLeft = VolumeThumb->x();
    values.TreeWidth = SongTree->width();
    for (int c = 0; c < SettingsColumnCount; ++c) values.ColumnWidths[c] = SongGrid->ColWidths(c);
    values.ShowMusicList = !SongListPanel->isHidden();
    values.ShowLyricsPanel = PanelView->isChecked();
    values.ShowLyricsBanner = BannerView->isChecked();
    values.ShowFullScreen = ViewFullScreen->isChecked();
    values.Scramble = Scramble;
    ::WriteSettingsFile(SettingsFileName(), values);
}

// The transport images, seeking and the double click.
//
// The pause flag lives in PauseBtn->Tag: 1 means the next Pause click pauses, 0 that it plays.
// It follows the clicks, not the player. Its writers: the layout (1), a song start (1), the
// Play click (1), the Pause click (toggles), the Stop click (0) and opening the tag editor (0).
#include "platform/ui/Application.h"
#include "player/Cantoviamain.h"
#include "player/lyricbanner.h"

namespace {

constexpr int PressOffset = 2;  // pixels right and down while an image is held
constexpr int SeekStepMs = 3000;

// Empties the ticker's lines and parks them at the screen's right edge, where new lines enter.
void ClearTicker()
{
    for (TLabel* banner : {BannerForm->Banner1, BannerForm->Banner2, BannerForm->Banner3}) {
        banner->SetCaption("");
        SetLeft(banner, Screen->Width());
    }
}

// Moves an image by the press offset (sign 1) or back (sign -1); all but the Next image
// also shrink while held.
void PressLook(TMainForm& form, TImage* image, int sign)
{
    const int d = sign * PressOffset;
    const int shrink = image == form.NextButton ? 0 : d;
    image->setGeometry(image->x() + d, image->y() + d, image->width() - shrink,
                       image->height() - shrink);
}

TTimer* SeekTimerOf(TMainForm& form, const TImage* image)
{
    if (image == form.FastFwdBtn) return form.FastFwdTimer;
    if (image == form.ReverseButton) return form.ReverseTimer;
    return nullptr;
}

// A loaded file whose device is open. A file the device could not open keeps its name in the
// player without a device: the song start already showed that error, so the images that need
// the device then do nothing rather than raise a second box for each press.
bool SongReady(const TMainForm& form)
{
    return form.FileLoaded() && form.mp3player->IsOpen();
}

// Starts the current row as every transport action does: the running lyrics go first.
void StartCurrentRow(TMainForm& form)
{
    form.StopLyrics();
    PlaySelectedSong();
    ShowNextSponsorImage();
}

}  // namespace

bool TMainForm::FileLoaded() const
{
    return !mp3player->FileName().empty();
}

void TMainForm::PlayButtonMouseDown(TImage* sender, Qt::MouseButton)
{
    PressLook(*this, sender, 1);
    TTimer* seekTimer = SeekTimerOf(*this, sender);
    if (!seekTimer) return;
    ClearTicker();
    if (!SongReady(*this)) return;
    mp3player->Pause();  // a playing song pauses, a paused one resumes
    SeekPosition = mp3player->Position();
    seekTimer->SetEnabled(true);
}

void TMainForm::PlayButtonMouseUp(TImage* sender, Qt::MouseButton)
{
    PressLook(*this, sender, -1);
    sender->repaint();
    if (TTimer* seekTimer = SeekTimerOf(*this, sender)) {
        seekTimer->SetEnabled(false);
        if (SongReady(*this)) {
            mp3player->SetPosition(SeekPosition);
            mp3player->Play();
        }
    }
    ControlPanel->repaint();
}

void TMainForm::PlayButtonClick()
{
    StopLyrics();
    PlaySelectedSong();
    PauseBtn->Tag = 1;  // also when the song did not start
}

void TMainForm::PauseBtnClick()
{
    if (!SongReady(*this)) return;
    if (PauseBtn->Tag == 1) {
        mp3player->Pause();
        PauseBtn->Tag = 0;
    } else {
        mp3player->Play();  // also resumes a stopped song; Timer1 stays as it is
        PauseBtn->Tag = 1;
    }
}

void TMainForm::StopBtnClick()
{
    if (!SongReady(*this)) return;
    mp3player->Stop();
    mp3player->Rewind();
    ::SetWidth(Progress, 0);
    PauseBtn->Tag = 0;
    Timer1->SetEnabled(false);
}

void TMainForm::PrevBtnClick()
{
    const int row = SongGrid->Row();
    if (row < 2) return;  // row 1, or no song: Previous never wraps
    SongGrid->SetRow(row - 1);
    StartCurrentRow(*this);
}

void TMainForm::NextButtonClick()
{
    if (SongGrid->RowCount() <= 1) return;
    PickNextRow();
    StartCurrentRow(*this);
}

void TMainForm::SongGridDblClick()
{
    // Also the playlist grid's double click: it plays the music list's current row.
    StartCurrentRow(*this);
}

void TMainForm::FastFwdTimerTimer()
{
    if (!SongReady(*this)) return;
    // No bound at the song's end: the player keeps what it can and reports it back.
    mp3player->SetPosition(mp3player->Position() + SeekStepMs);
    SeekPosition = mp3player->Position();
}

void TMainForm::ReverseTimerTimer()
{
    if (!SongReady(*this)) return;
    const int position = mp3player->Position();
    if (position > SeekStepMs) {
        mp3player->SetPosition(position - SeekStepMs);
        SeekPosition = mp3player->Position();
    }
    // The lyrics start again from their first line and catch up with the position.
    if (SongTimer->Enabled() && CurrentLyric > 1) {
        CurrentLyric = 1;
        ClearTicker();
    }
}

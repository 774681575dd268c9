// Timed lyrics: loading, the lyrics step, the ticker and the three View switches.
//
// The three lines (previous, current, coming) show in the lyrics panel and the full-screen
// window; each line that becomes current is also sent to the next of the ticker's three
// labels, which scroll from right to left along the bottom of the screen.
#include "platform/ui/Application.h"
#include "player/Cantoviamain.h"
#include "player/FullScreen.h"
#include "player/lyricbanner.h"
#include "player/rules/LyricsFile.h"

#include <algorithm>

namespace {

constexpr int TickerGap = 10;        // pixels between the end of one ticker line and the next
constexpr int LastLineInset = 60;    // the last line starts at least this far inside the edge
constexpr int TickerScrollStep = 2;  // pixels per scroll tick

int RightEdge(const QWidget* label)
{
    return label->x() + label->width();
}

// The ticker label that took the line before the one of `slot`, and the third label.
TLabel* PreviousBanner(int slot)
{
    return BannerForm->Banner(slot == 1 ? 3 : slot - 1);
}
TLabel* OtherBanner(int slot)
{
    return BannerForm->Banner(slot == 3 ? 1 : slot + 1);
}

// The three lines move on: the current line becomes the previous one and, as a rule, the
// coming line the current one.
void MoveLinesOn(TLabel* previous, TLabel* current, TLabel* coming, const std::string& currentText,
                 const std::string& comingText)
{
    previous->SetCaption(current->Caption());
    current->SetCaption(currentText);
    coming->SetCaption(comingText);
}

// A new line enters at the right edge; the previous line is pulled in so that it ends 10 px
// before the edge, and the oldest line moves with it so the two keep their distance.
void TickerTakesNewLine(int slot, const std::string& text)
{
    if (slot == 0) return;
    const int screenWidth = Screen->Width();
    TLabel* incoming = BannerForm->Banner(slot);
    TLabel* previous = PreviousBanner(slot);
    TLabel* other = OtherBanner(slot);
    incoming->SetCaption(text);
    const int end = RightEdge(previous) + TickerGap;
    if (end > screenWidth) {
        const int shift = end - screenWidth;
        SetLeft(previous, previous->x() - shift);
        SetLeft(other, other->x() - shift);
    }
    SetLeft(incoming, screenWidth);
}

// The last line is placed on the screen at once where the previous line leaves room, else
// 10 px after the previous line, possibly beyond the edge, from where it scrolls in.
void TickerTakesLastLine(int slot, const std::string& text)
{
    if (slot == 0) return;
    TLabel* incoming = BannerForm->Banner(slot);
    incoming->SetCaption(text);
    SetLeft(incoming,
            std::max(Screen->Width() - LastLineInset, RightEdge(PreviousBanner(slot)) + TickerGap));
}

}  // namespace

void TMainForm::LoadLyrics(const std::string& lyricsFile)
{
    std::vector<std::string> lines = ReadLyricsFile(lyricsFile);
    if (lines.empty()) return;  // plays like a song without lyrics

    LyricLines.assign(1, std::string());  // numbered from 1
    LyricLines.insert(LyricLines.end(), std::make_move_iterator(lines.begin()),
                      std::make_move_iterator(lines.end()));
    LyricCount = static_cast<int>(lines.size());

    const std::string coming = LyricText(LyricLines[1]);
    Line1->SetCaption("");
    Line2->SetCaption("");
    Line3->SetCaption(coming);
    if (PanelView->isChecked()) ShowBottomPanel(LyricsPanel);  // no fit to the work area
    if (BannerView->isChecked()) {
        PlaceTicker();
        BannerForm->show();
        TickerSlot = 1;
    }
    if (ViewFullScreen->isChecked()) LyricsFullscreen->show();
    LyricsFullscreen->Line1Full->SetCaption("");
    LyricsFullscreen->Line2Full->SetCaption("");
    LyricsFullscreen->Line3Full->SetCaption(coming);
    CenterLyrics();
    SongTimer->SetEnabled(true);
    CurrentLyric = 1;
}

void TMainForm::SongTimerTimer()
{
    const int current = CurrentLyric;
    const int count = LyricCount;
    if (current < 1 || current > count) return;  // no lyrics loaded
    const std::string& line = LyricLines[current];

    if (!IsTimedLine(line)) {  // passed over; an untimed last line leaves the step idle
        if (current < count) ++CurrentLyric;
        return;
    }
    if (LyricStamp(line) > mp3player->Position()) return;  // the tick's one position read

    const std::string text = LyricText(line);
    const bool last = current == count;
    const std::string coming = last ? std::string(" ") : LyricText(LyricLines[current + 1]);
    MoveLinesOn(Line1, Line2, Line3, text, coming);
    MoveLinesOn(LyricsFullscreen->Line1Full, LyricsFullscreen->Line2Full,
                LyricsFullscreen->Line3Full, text, coming);
    CenterLyrics();
    if (last) {
        SongTimer->SetEnabled(false);
        TickerTakesLastLine(TickerSlot, text);
        return;
    }
    TickerTakesNewLine(TickerSlot, text);
    CurrentLyric = current + 1;
    TickerSlot = TickerSlot % 3 + 1;  // 0 (no ticker yet) and 3 both go on to 1
}

void TMainForm::ScrollTicker()
{
    if (!BannerForm->isVisible()) return;  // labels of a hidden ticker stay where they are
    const int screenWidth = Screen->Width();
    BannerForm->ScrollLines(-TickerScrollStep);
    for (TLabel* label : {BannerForm->Banner1, BannerForm->Banner2, BannerForm->Banner3}) {
        // A line that has left the screen is emptied and parked just beyond the right edge.
        // One that still waits beyond the edge (a last line placed after a long previous
        // line) keeps its text and scrolls in; only an empty label is parked from there.
        const bool leftTheScreen = RightEdge(label) < 0;
        const bool emptyBeyondEdge = label->x() > screenWidth + 1 && label->Caption().empty();
        if (leftTheScreen || emptyBeyondEdge) {
            ::SetLeft(label, screenWidth + 1);
            label->SetCaption("");
        }
    }
}

void TMainForm::StopLyrics()
{
    SongTimer->SetEnabled(false);
    for (TLabel* label : {Line1, Line2, Line3, LyricsFullscreen->Line1Full,
                          LyricsFullscreen->Line2Full, LyricsFullscreen->Line3Full,
                          BannerForm->Banner1, BannerForm->Banner2, BannerForm->Banner3})
        label->SetCaption("");
    if (!LyricsPanel->isHidden() && RecordPanel->isHidden()) HideBottomPanel(LyricsPanel);
    BannerForm->hide();
    LyricsFullscreen->hide();
}

void TMainForm::CenterLyrics()
{
    const int windowWidth = LyricsFullscreen->Width();
    for (TLabel* label :
         {LyricsFullscreen->Line1Full, LyricsFullscreen->Line2Full, LyricsFullscreen->Line3Full})
        ::SetLeft(label, (windowWidth - label->width()) / 2);
}

// The View switches have flipped their own tick before these run. While the lyrics are idle
// the tick only takes effect at the next LoadLyrics.

void TMainForm::PanelViewClick()
{
    if (!SongTimer->Enabled()) return;
    if (PanelView->isChecked())
        ShowBottomPanel(LyricsPanel);
    else
        HideBottomPanel(LyricsPanel);
}

void TMainForm::ViewFullScreenClick()
{
    if (!SongTimer->Enabled()) return;
    if (ViewFullScreen->isChecked()) {
        LyricsFullscreen->show();
        CenterLyrics();
    } else {
        LyricsFullscreen->hide();
    }
}

void TMainForm::BannerViewClick()
{
    if (!SongTimer->Enabled()) return;
    if (BannerView->isChecked()) {
        PlaceTicker();
        BannerForm->show();
    } else {
        BannerForm->hide();
    }
}

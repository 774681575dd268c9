/*
 * Shows three lyric labels on black, the middle one in its own colour, with a picture button that
 * brings the main window forward. The constructor builds the labels and the button; each showing
 * refits the window to the work area and sets the font size. The label texts are not set here.
 */
#include "player/FullScreen.h"

#include "platform/ui/Application.h"
#include "player/Colors.h"
#include "resources/Artwork.h"

TLyricsFullscreen* LyricsFullscreen = nullptr;

TLyricsFullscreen::TLyricsFullscreen() : TForm(TFormStyle::Frameless)
{
    setWindowTitle("Cantovia Lyrics");
    SetColor(Colors::Black);
    resize(800, 600);
    const struct {
        TLabel** label;
        int top;
        QColor color;
    } lines[] = {{&Line1Full, 186, Colors::Teal},
                 {&Line2Full, 300, Colors::SongGreen},
                 {&Line3Full, 418, Colors::Teal}};
    for (const auto& line : lines) {
        auto* label = new TLabel(this, 0, line.top);
        // This size holds only until FormShow sets one in points.
        label->SetFontSpec("Arial", 32, true);
        label->SetTextColor(line.color);
        label->SetBackground(Colors::Black);
        *line.label = label;
    }
    ShowCantoviaButton = new TImage(this, 6, 6, 23, 23);
    ShowCantoviaButton->SetPicture(Artwork::ShowControlPanelButton());
    ShowCantoviaButton->MakeButton("Show Control Panel");
    ShowCantoviaButton->OnMouseDown = [this](Qt::MouseButton, int, int) {
        ShowCantoviaButtonMouseDown();
    };
    ShowCantoviaButton->OnClick = [this] { ShowCantoviaButtonClick(); };
    ShowCantoviaButton->OnMouseUp = [this](Qt::MouseButton, int, int) {
        ShowCantoviaButtonMouseUp();
    };
    OnShow = [this] { FormShow(); };
}

void TLyricsFullscreen::FormShow()
{
    // Read at each showing, so a moved or resized taskbar is taken into account.
    setGeometry(0, Screen->WorkAreaTop(), Screen->WorkAreaWidth(), Screen->WorkAreaHeight());
    raise();  // a shown full-screen window comes in front of the main window
    // Uses the whole screen's width, not the work area's: exactly 800 gives 18, 1024 gives 24.
    const int points = Screen->Width() > 800 ? 24 : 18;
    for (TLabel* label : {Line1Full, Line2Full, Line3Full}) label->SetFontPointSize(points);
}

void TLyricsFullscreen::ShowCantoviaButtonClick()
{
    // With no main form, or one that is not a TForm, the cast gives null and the click does
    // nothing.
    if (auto* main = dynamic_cast<TForm*>(Application->MainForm())) main->BringToFront();
}

void TLyricsFullscreen::ShowCantoviaButtonMouseDown()
{
    // The pressed look is a shift from the current place, 6 to 8; the release must undo the same
    // amount to return to 6.
    ShowCantoviaButton->move(ShowCantoviaButton->x() + 2, ShowCantoviaButton->y() + 2);
}

void TLyricsFullscreen::ShowCantoviaButtonMouseUp()
{
    ShowCantoviaButton->move(ShowCantoviaButton->x() - 2, ShowCantoviaButton->y() - 2);
}

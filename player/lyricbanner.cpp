#include "player/lyricbanner.h"

#include "player/Colors.h"

TBannerForm* BannerForm = nullptr;

TBannerForm::TBannerForm() : TForm(TFormStyle::Frameless)
{
    setWindowTitle("Cantovia Ticker");
    SetColor(Colors::Black);
    // The program's default font underneath, as in the main window, so that a ticker label
    // and a lyrics-panel label showing the same line have the same font and width.
    setFont(DefaultFont());
    resize(800, 19);
    const int lefts[] = {800, 1024, 1024};
    TLabel** labels[] = {&Banner1, &Banner2, &Banner3};
    for (int i = 0; i < 3; ++i) {
        auto* label = new TLabel(this, lefts[i], 0);
        label->SetFontSpec("Arial", 16, true);
        label->SetTextColor(Colors::SongGreen);
        label->SetBackground(QColor());
        ::SetHeight(label, 19);
        *labels[i] = label;
    }
}

TLabel* TBannerForm::Banner(int slot) const
{
    switch (slot) {
        case 1:
            return Banner1;
        case 2:
            return Banner2;
        case 3:
            return Banner3;
        default:
            return nullptr;
    }
}

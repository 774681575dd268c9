#pragma once
// The ticker window: a one-line strip along the bottom of the screen in which the lyric lines
// scroll from right to left. The main window sets its labels, their places and its own.
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

class TWindowScroll;

class TBannerForm : public TForm {
    Q_OBJECT
public:
    TBannerForm();
    void FormShow() {}  // does nothing

    TLabel* Banner1 = nullptr;
    TLabel* Banner2 = nullptr;
    TLabel* Banner3 = nullptr;
    TLabel* Banner(int slot) const;  // 1..3

    // Moves the three labels dx pixels sideways together. On a shown window the pixels already
    // drawn move with them and only the strip that comes into view is painted.
    void ScrollLines(int dx);

private:
    bool ShowsText(int dx) const;  // a label with text lies on the window before or after
    // The strip coming into view, from the lines' pictures.
    bool DrawStrip(QImage& image, const QRect& strip);

    TWindowScroll* scroll_ = nullptr;
};

extern TBannerForm* BannerForm;

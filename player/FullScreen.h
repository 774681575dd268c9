#pragma once
// The full-screen lyrics window: the three lines, large, centred across the work area.
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

class TLyricsFullscreen : public TForm {
    Q_OBJECT
public:
    TLyricsFullscreen();
    void FormShow();  // fills the work area; 24 pt on screens wider than 800 px, else 18 pt
    void ShowCantoviaButtonClick();
    void ShowCantoviaButtonMouseDown();
    void ShowCantoviaButtonMouseUp();

    TLabel* Line1Full = nullptr;
    TLabel* Line2Full = nullptr;
    TLabel* Line3Full = nullptr;
    TImage* ShowCantoviaButton = nullptr;
};

extern TLyricsFullscreen* LyricsFullscreen;

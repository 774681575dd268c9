#pragma once
// The splash window: shown only while the start-up sequence runs.
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

class TSplashForm : public TForm {
    Q_OBJECT
public:
    TSplashForm();
    void ShowCentred();  // centred on the screen, above every other window, painted at once

    TImage* SplashImage = nullptr;
    TLabel* Label1 = nullptr;
};

extern TSplashForm* SplashForm;

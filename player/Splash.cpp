/*
 * Builds a small borderless picture window with a version label and puts it on screen before slow
 * start-up work goes on.
 */
#include "player/Splash.h"

#include "platform/ui/Application.h"
#include "player/Colors.h"
#include "resources/Artwork.h"

TSplashForm* SplashForm = nullptr;

TSplashForm::TSplashForm() : TForm(TFormStyle::FramelessOnTop)
{
    resize(324, 109);
    SetColor(Colors::Black);
    // Starts 2 pixels outside and reaches 325 by 110, so it covers the whole 324 by 109 window.
    SplashImage = new TImage(this, -2, -2, 327, 112);
    SplashImage->SetPicture(Artwork::SplashPicture());
    Label1 = new TLabel(this, 214, 76, "Version 2.1");
    Label1->SetFontSpec("Arial", 16, true);
    Label1->SetTextColor(Colors::CaptionYellow);
    Label1->SetBackground(Colors::Black);
}

void TSplashForm::ShowCentred()
{
    // On a 1024 by 768 screen this gives 350, 329.
    move((Screen->Width() - width()) / 2, (Screen->Height() - height()) / 2);
    show();
    raise();
    // The start-up steps that follow keep the thread busy: paint now, not when idle.
    repaint();
    Application->ProcessMessages();
}

// The shuffle switch: two image buttons in one place, one shown at a time, and its label.
#include "player/Cantoviamain.h"

void TMainForm::ScrambleOnButtonClick()
{
    Scramble = true;
    ScrambleLabel->SetCaption("Scramble:On");
    ScrambleOnButton->hide();
    ScrambleOffButton->show();
}

void TMainForm::ScrambleOffButtonClick()
{
    Scramble = false;
    ScrambleLabel->SetCaption("Scramble:Off");
    ScrambleOnButton->show();
    ScrambleOffButton->hide();
}

// The press look moves the pressed image only; the release goes to the pressed image even
// when its click has just hidden it.
void TMainForm::ScrambleOffButtonMouseDown(TImage* sender) { sender->move(sender->x() + 2, sender->y() + 2); }

void TMainForm::ScrambleOffButtonMouseUp(TImage* sender) { sender->move(sender->x() - 2, sender->y() - 2); }

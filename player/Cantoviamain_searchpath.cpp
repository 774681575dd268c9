// Opening the search-path window.
#include "player/Cantoviamain.h"
#include "player/SearchPath.h"

void TMainForm::SearchPath1Click()
{
    const std::string before = MusicPath;
    SearchPathForm->ShowModal();
    if (MusicPath == before) return;  // byte for byte, case counting
    repaint();
    RefreshMusicList();
}

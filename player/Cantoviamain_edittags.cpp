// Opening the tag editor on the selected song.
#include "platform/ui/Controls.h"
#include "player/Cantoviamain.h"
#include "player/EditTags.h"

namespace {

// Gives the editor the file: the song stops and the player lets go of it. The device is
// touched only while it is open, so a song whose file failed to open does not keep the
// editor from opening (stopping a device that is not open raises).
void ReleaseSongFile(TMainForm& form)
{
    if (!form.FileLoaded()) return;
    TMediaPlayer& player = *form.mp3player;
    if (player.IsOpen()) {
        player.Stop();
        player.SetPosition(0);
    }
    ::SetWidth(form.Progress, 0);
    form.PauseBtn->Tag = 0;
    player.SetFileName("");
    player.Close();
}

// While a fresh editor is shown the global refers to it; afterwards to the start-up window
// again, so the global never refers to a destroyed window.
class TShownEditor {
public:
    TShownEditor() : previous_(EditTagsForm), editor_(std::make_unique<TEditTagsForm>())
    {
        EditTagsForm = editor_.get();
    }
    ~TShownEditor()
    {
        editor_.reset();
        EditTagsForm = previous_;
    }
    TEditTagsForm& Editor() { return *editor_; }

private:
    TEditTagsForm* previous_;
    std::unique_ptr<TEditTagsForm> editor_;
};

}  // namespace

void TMainForm::EditTags1Click()
{
    Timer1->SetEnabled(false);
    ReleaseSongFile(*this);
    TagsChanged = false;
    {
        TShownEditor shown;
        shown.Editor().ShowModal();
    }
    repaint();
    // The lyrics display keeps its state; the song is not started again.
    if (TagsChanged) RefreshMusicList();
}

#pragma once
// The tag editor window: browses drives, folders and audio files, and shows, edits, saves and
// removes the ID3v1 tag of the file chosen. "Edit Track Info" creates a fresh window for each
// opening and destroys it after; the window sets the main window's TagsChanged on Save and
// Remove. UI thread only.
#include "platform/ui/Controls.h"
#include "platform/ui/FileListControls.h"
#include "platform/ui/Forms.h"
#include "tags/ID3v1.h"

#include <memory>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

class TEditTagsForm : public TForm {
    Q_OBJECT
public:
    TEditTagsForm();  // builds the components and runs FormCreate
    ~TEditTagsForm() override;

    void FormCreate();      // the tag object, the 149 genre items, empty fields
    void FormActivate();    // each showing, once on screen: the current song's folder and file
    void FileListChange();  // shows the tag of the selected file
    void SaveButtonClick();
    void RemoveButtonClick();
    void CloseButtonClick();
    void FormClose();  // releases the tag object
    void ClearFields();

    std::unique_ptr<TID3v1> ID3Tag;

    TDriveComboBox* DriveList = nullptr;
    TDirectoryListBox* FolderList = nullptr;
    TFileListBox* FileList = nullptr;
    QFrame* InfoBevel = nullptr;
    TLabel* TagExistsLabel = nullptr;
    QLineEdit* TagExistsValue = nullptr;
    TLabel* TagVersionLabel = nullptr;
    QLineEdit* TagVersionValue = nullptr;
    TLabel* TitleLabel = nullptr;
    QLineEdit* TitleEdit = nullptr;
    TLabel* ArtistLabel = nullptr;
    QLineEdit* ArtistEdit = nullptr;
    TLabel* AlbumLabel = nullptr;
    QLineEdit* AlbumEdit = nullptr;
    TLabel* TrackLabel = nullptr;
    QLineEdit* TrackEdit = nullptr;
    TLabel* YearLabel = nullptr;
    QLineEdit* YearEdit = nullptr;
    TLabel* GenreLabel = nullptr;
    QComboBox* GenreComboBox = nullptr;
    TLabel* CommentLabel = nullptr;
    QLineEdit* CommentEdit = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateComponents();
    // Runs FormActivate once the window is on screen, so that its boxes open over it.
    void ActivateWhenOnScreen();
    void RunPendingActivation();

    bool activationPending_ = false;
};

// The window that the "Edit Track Info" being shown uses; between openings the one created
// at start-up (never shown).
extern TEditTagsForm* EditTagsForm;

// The track rule of Save: the text read by the platform's number conversion; no number, 0, a
// negative number, or one a tag byte cannot hold gives 0 (no track).
uint8_t TrackFromText(const std::string& text);

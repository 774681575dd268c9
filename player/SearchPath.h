#pragma once
// The "MP3 Search Path" window: edits a working copy of the main window's music path by
// appending folders picked in the folder dialog or by clearing it, and stores the copy on
// "&Ok". Created once at start-up and kept for the program's life. UI thread only.
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <string>

class QLineEdit;
class QPushButton;
class QToolButton;

class TSearchPathForm : public TForm {
    Q_OBJECT
public:
    TSearchPathForm();

    void FormActivate();  // each opening: the edit shows the main window's music path
    void SearchPathButtonClick();
    void ClearPathButtonClick();
    void OkButtonClick();
    void Button1Click();

    // The working copy, byte for byte (the edit only shows it, so a path whose bytes are no
    // valid text on screen still comes back unchanged).
    const std::string& WorkingPath() const { return workingPath_; }

    QToolButton* SearchPathButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* Button1 = nullptr;
    TLabel* Label1 = nullptr;
    QLineEdit* SearchPathEdit = nullptr;
    QToolButton* ClearPathButton = nullptr;

private:
    void SetWorkingPath(const std::string& path);

    std::string workingPath_;
};

extern TSearchPathForm* SearchPathForm;

// The folder dialog with the given title: the chosen folder ending in the separator, or an
// empty text when the user cancelled or the choice gave no folder path.
std::string BrowseForFolder(const std::string& title);

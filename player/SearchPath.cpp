/*
 * Each opening copies the main window's music path into a working copy, and Browse and Clear Path
 * change only that copy. Ok writes it back, while Cancel and Escape close the window and leave the
 * main window's path as it was. The path is a list of folders, each ending in the separator and
 * followed by ";".
 */
#include "player/SearchPath.h"

#include "platform/core/FileSystem.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/QtText.h"
#include "player/Cantoviamain.h"
#include "player/Colors.h"
#include "player/DefaultMusicPath.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

TSearchPathForm* SearchPathForm = nullptr;

namespace {

QToolButton* MakeSpeedButton(QWidget* parent, const char* caption, int left, int top, int width,
                             int height)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setGeometry(left, top, width, height);
    button->setFocusPolicy(Qt::NoFocus);  // speed buttons take no focus
    return button;
}

QPushButton* MakePushButton(QWidget* parent, const char* caption, int left, int top)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, top, 75, 25);
    button->setAutoDefault(false);
    return button;
}

// The prompt ends before the Browse button beside it. The substitute for the window's font
// is wider than the one the layout was drawn for, so the prompt's font steps down until the
// text fits; the window and the buttons stay where the layout puts them.
void FitPromptBefore(TLabel* label, const QWidget* next)
{
    constexpr int Gap = 2;
    constexpr int SmallestPixels = 8;
    // With the label at 10 and the Browse button at 202, the text has 202 - 2 - 10 = 190 pixels.
    const int room = next->x() - Gap - label->x();
    QFont font = label->font();
    // Needs a font sized in pixels, as DefaultFont gives: for one sized in points Qt's pixelSize()
    // is -1 and the loop would never run. At 8 pixels it stops, even if the text is still too
    // wide.
    while (TLabel::TextSize(font, label->text()).width() > room &&
           font.pixelSize() > SmallestPixels) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    label->setFont(font);
    label->SetCaption(label->Caption());  // sizes the label to its text in that font
}

}  // namespace

std::string BrowseForFolder(const std::string& title)
{
    std::string folder = Dialogs().BrowseForFolder(title).value_or("");
    // A cancelled dialog must stay an empty text, since the caller tests for that; adding the
    // separator would turn it into a folder.
    if (!folder.empty() && folder.back() != PathDelim) folder += PathDelim;
    return folder;
}

TSearchPathForm::TSearchPathForm()
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    SetCaption("MP3 Search Path");
    setFont(DefaultFont());
    resize(429, 111);

    SearchPathButton = MakeSpeedButton(this, "Browse", 202, 1, 71, 22);
    SearchPathButton->setIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
    SearchPathButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    OkButton = MakePushButton(this, "&Ok", 110, 52);
    Button1 = MakePushButton(this, "&Cancel", 188, 52);
    Label1 = new TLabel(this, 10, 6, "Add the location(s) of your MP3 files");
    // Reads the positions of both widgets, so it has to follow their creation.
    FitPromptBefore(Label1, SearchPathButton);
    SearchPathEdit = new QLineEdit(this);
    SearchPathEdit->setGeometry(10, 26, 405, 21);
    SearchPathEdit->setReadOnly(true);
    ClearPathButton = MakeSpeedButton(this, "Clear Path", 276, 1, 75, 22);
    setTabOrder(OkButton, Button1);
    setTabOrder(Button1, SearchPathEdit);

    // The generic parameter lets one helper serve both QToolButton and QPushButton.
    auto wire = [this](auto* button, void (TSearchPathForm::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { CallHandler([this, handler] { (this->*handler)(); }); });
    };
    wire(SearchPathButton, &TSearchPathForm::SearchPathButtonClick);
    wire(OkButton, &TSearchPathForm::OkButtonClick);
    wire(Button1, &TSearchPathForm::Button1Click);
    wire(ClearPathButton, &TSearchPathForm::ClearPathButtonClick);
    // Once per opening: re-activation after the folder dialog must keep the working copy.
    OnShow = [this] {
        CenterOver(MainForm);
        FormActivate();
    };
    OnKeyEscape = [this] { Button1Click(); };
}

void TSearchPathForm::SetWorkingPath(const std::string& path)
{
    // The copy and the edit are set together here, so they stay in step; the edit is never read
    // back.
    workingPath_ = path;
    SearchPathEdit->setText(PathToQt(path));
}

void TSearchPathForm::FormActivate()
{
    if (MainForm) SetWorkingPath(MainForm->MusicPath);
}

void TSearchPathForm::SearchPathButtonClick()
{
    const std::string before = workingPath_;
    const std::string folder = BrowseForFolder("Choose a folder with mp3 files");
    // Picking "/b" with "/a/;" in place gives "/a/;/b/;". Cancelling changes nothing, and a folder
    // already in the list is added again.
    if (!folder.empty()) SetWorkingPath(before + folder + ";");
}

void TSearchPathForm::ClearPathButtonClick()
{
    SetWorkingPath("");
}

void TSearchPathForm::OkButtonClick()
{
    // An empty copy, as Clear Path leaves it, stores the default music folder, so Ok does not
    // store an empty working copy as the path.
    if (MainForm) MainForm->MusicPath = workingPath_.empty() ? DefaultMusicPath() : workingPath_;
    close();
}

void TSearchPathForm::Button1Click()
{
    // The working copy needs no reset, because the next opening overwrites it in FormActivate.
    close();
}

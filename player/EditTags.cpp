/*
 * Picking a file in the linked drive, folder and file lists reads its tag into one TID3v1 object
 * and from there into the fields; Save goes the other way, fields to object to file, and then
 * reads the file again. The constructor builds the components before FormCreate fills the genre
 * list, because clearing the fields needs both the widgets and the blank genre item. Showing the
 * window leads, once it is exposed, to FormActivate, which looks up the main window's current
 * song. FormClose drops the tag object, after which the handlers that use it return early.
 */
#include "player/EditTags.h"

#include "platform/core/AsciiText.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/QtText.h"
#include "player/Cantoviamain.h"
#include "player/Colors.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

TEditTagsForm* EditTagsForm = nullptr;

namespace {

// Must stay the FILE column of the music list, which is case 5 in TSongGridSource::Cell.
constexpr int FileColumn = 5;
// Stored in the tag when the blank genre item is chosen.
constexpr int NoGenre = 255;
constexpr const char* FileMask = "*.mp?;*.ape;*.flac;";

// A field whose typed text is limited to `limit` characters. A longer text that the program
// puts in (a track of 100 or more read from a file) is shown whole, as the limit only holds
// for typing: Qt's maxLength alone would cut it and a Save would then write a wrong value.
QLineEdit* MakeEdit(QWidget* parent, int left, int top, int width, int height, int limit)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(left, top, width, height);
    // A limit of 0 leaves Qt's own maximum in place, as the value boxes need.
    if (limit > 0) {
        edit->setMaxLength(limit);
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, limit](const QString& text) {
            // Puts the typing limit back once the text fits it again. With limit 2, a track "100"
            // raises the maximum to 3 and stays; deleting one digit leaves "10", and the maximum
            // returns to 2.
            if (text.size() <= limit && edit->maxLength() != limit) edit->setMaxLength(limit);
        });
    }
    return edit;
}

void SetFieldText(QLineEdit* edit, const std::string& text)
{
    const QString shown = ToQt(text);
    // Must come before setText, which would otherwise cut the text at the old maximum.
    if (shown.size() > edit->maxLength()) edit->setMaxLength(static_cast<int>(shown.size()));
    edit->setText(shown);
}

std::string FieldText(const QLineEdit* edit)
{
    return FromQt(edit->text());
}

QLineEdit* MakeValueBox(QWidget* parent, int left, int top, int width, int height)
{
    QLineEdit* box = MakeEdit(parent, left, top, width, height, 0);
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    return box;
}

QPushButton* MakeButton(QWidget* parent, const char* caption, int left, int top)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, top, 83, 25);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

uint8_t TrackFromText(const std::string& text)
{
    // "7" gives 7, while "0", "-3" and "256" give 0. The range is checked before the cast because
    // 257 would otherwise wrap to track 1.
    const auto number = TryStrToInt(text);
    if (!number || *number <= 0 || *number > 255) return 0;
    return static_cast<uint8_t>(*number);
}

TEditTagsForm::TEditTagsForm()
{
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    SetCaption("Cantovia - Edit Track Info");
    setFont(DefaultFont());
    setFixedSize(499, 396);
    CreateComponents();
    OnShow = [this] {
        CenterOver(MainForm);
        CloseButton->setFocus();
        ActivateWhenOnScreen();
    };
    OnClose = [this] { FormClose(); };
    OnKeyEscape = [this] { CloseButtonClick(); };
    FormCreate();
}

// Qt deletes the child widgets in the base class destructor, when this class's own members, ID3Tag
// among them, are already gone.
TEditTagsForm::~TEditTagsForm()
{
    // The lists may still signal while Qt takes them down; nothing of this window may run then.
    FileList->OnChange = nullptr;
    FolderList->SetFileList(nullptr);
    DriveList->SetDirList(nullptr);
}

void TEditTagsForm::CreateComponents()
{
    DriveList = new TDriveComboBox(this);
    DriveList->setGeometry(16, 8, 185, 19);
    FolderList = new TDirectoryListBox(this);
    FolderList->setGeometry(15, 32, 183, 158);
    FileList = new TFileListBox(this);
    FileList->setGeometry(208, 8, 281, 181);
    FileList->SetMask(FileMask);
    DriveList->SetDirList(FolderList);
    FolderList->SetDriveCombo(DriveList);
    DriveList->ShowDriveOf(FolderList->Directory());
    FolderList->SetFileList(FileList);

    InfoBevel = new QFrame(this);
    InfoBevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    InfoBevel->setGeometry(14, 196, 473, 191);

    TagExistsLabel = new TLabel(this, 32, 210, "Tag exists:");
    TagExistsValue = MakeValueBox(this, 104, 207, 121, 19);
    TagVersionLabel = new TLabel(this, 240, 210, "Tag version:");
    TagVersionValue = MakeValueBox(this, 312, 207, 161, 19);
    TitleLabel = new TLabel(this, 32, 234, "Title:");
    TitleEdit = MakeEdit(this, 104, 230, 369, 21, 30);
    ArtistLabel = new TLabel(this, 32, 258, "Artist:");
    ArtistEdit = MakeEdit(this, 104, 254, 369, 21, 30);
    AlbumLabel = new TLabel(this, 32, 282, "Album:");
    AlbumEdit = MakeEdit(this, 104, 278, 369, 21, 30);
    TrackLabel = new TLabel(this, 32, 306, "Track:");
    TrackEdit = MakeEdit(this, 104, 302, 33, 21, 2);
    YearLabel = new TLabel(this, 152, 306, "Year:");
    YearEdit = MakeEdit(this, 192, 302, 57, 21, 4);
    GenreLabel = new TLabel(this, 264, 306, "Genre:");
    GenreComboBox = new QComboBox(this);
    GenreComboBox->setEditable(false);  // pick only
    GenreComboBox->setGeometry(312, 302, 161, 21);
    CommentLabel = new TLabel(this, 32, 332, "Comment:");
    CommentEdit = MakeEdit(this, 104, 328, 369, 21, 30);

    SaveButton = MakeButton(this, "Save", 108, 358);
    RemoveButton = MakeButton(this, "Remove", 204, 358);
    CloseButton = MakeButton(this, "Close", 296, 358);
    connect(SaveButton, &QPushButton::clicked, this,
            [this] { CallHandler([this] { SaveButtonClick(); }); });
    connect(RemoveButton, &QPushButton::clicked, this,
            [this] { CallHandler([this] { RemoveButtonClick(); }); });
    connect(CloseButton, &QPushButton::clicked, this,
            [this] { CallHandler([this] { CloseButtonClick(); }); });
    // Connected only after the fields exist, since FileListChange writes to them.
    FileList->OnChange = [this] { FileListChange(); };

    QWidget* const tabOrder[] = {TitleEdit,     ArtistEdit,  AlbumEdit,    TrackEdit,   YearEdit,
                                 GenreComboBox, CommentEdit, RemoveButton, CloseButton, FolderList,
                                 DriveList,     FileList,    SaveButton};
    // Links each widget to the one before it, so the order of the array is the tab order; the two
    // value boxes are left out.
    for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TEditTagsForm::FormCreate()
{
    ID3Tag = std::make_unique<TID3v1>();
    GenreComboBox->clear();
    // The blank item takes index 0, so genre g sits at item g + 1. Loading and saving both count
    // on this shift.
    GenreComboBox->addItem(QString());
    for (const std::string& name : GenreNames) GenreComboBox->addItem(ToQt(name));
    ClearFields();
}

void TEditTagsForm::ActivateWhenOnScreen()
{
    // The handle is null until Qt has created the native window; with nothing to wait for, the
    // activation then runs at once.
    QWindow* window = windowHandle();
    // Set before either path below, because RunPendingActivation does nothing without it.
    activationPending_ = true;
    if (!window || window->isExposed()) {
        RunPendingActivation();
        return;
    }
    window->installEventFilter(this);
}

bool TEditTagsForm::eventFilter(QObject* watched, QEvent* event)
{
    QWindow* window = windowHandle();
    // Qt also sends expose events when a window stops being visible, so the event type alone is
    // not enough.
    if (activationPending_ && watched == window && event->type() == QEvent::Expose &&
        window->isExposed()) {
        window->removeEventFilter(this);
        // After the expose has been handled: the window is painted before a box covers it.
        QMetaObject::invokeMethod(this, &TEditTagsForm::RunPendingActivation, Qt::QueuedConnection);
    }
    return TForm::eventFilter(watched, event);
}

void TEditTagsForm::RunPendingActivation()
{
    // The queued call can arrive after the window was hidden, or after the activation has already
    // run; the flag limits each showing to one FormActivate.
    if (!activationPending_ || !isVisible()) return;
    activationPending_ = false;
    CallHandler([this] { FormActivate(); });
}

void TEditTagsForm::FormActivate()
{
    if (!MainForm) return;
    const int row = MainForm->SongGrid->Row();
    if (row <= 0) {
        // No song row: the first folder of the music path, nothing selected.
        const std::string& musicPath = MainForm->MusicPath;
        const auto semicolon = musicPath.find(';');
        // The semicolon is left out: "/a/;/b/;" opens "/a/". A path without a semicolon leaves the
        // folder list where it is.
        if (semicolon != std::string::npos)
            FolderList->SetDirectory(musicPath.substr(0, semicolon));
        return;
    }
    const std::string file = MainForm->SongGrid->Cells(FileColumn, row);
    const auto slash = file.rfind(PathDelim);
    if (slash != std::string::npos) {
        // A folder that cannot be opened selects nothing; the list's old folder is no match.
        if (!FolderList->SetDirectory(file.substr(0, slash + 1))) return;
    }
    const int index = FileList->IndexOfName(ExtractFileName(file));
    if (index < 0) return;
    FileList->SetItemIndex(index);
    // Called directly, so that the fields are filled whether or not setting the index signals a
    // change.
    FileListChange();
}

void TEditTagsForm::FileListChange()
{
    // Comes first so that each early return below leaves empty fields and not the tag of the file
    // chosen before.
    ClearFields();
    const std::string path = FileList->FileName();
    if (path.empty() || !ID3Tag) return;
    if (!FileExists(path)) {
        Dialogs().ShowMessage(TBoxText("The file does not exist: ").Path(path));
        return;
    }
    if (!ID3Tag->ReadFromFile(path)) {
        Dialogs().ShowMessage(TBoxText("Can not read tag from the file: ").Path(path));
        return;
    }
    if (!ID3Tag->Exists()) {
        TagExistsValue->setText("No");
        return;
    }
    TagExistsValue->setText("Yes");
    TagVersionValue->setText(ID3Tag->Version() == 1 ? "1.0" : "1.1");
    SetFieldText(TitleEdit, ID3Tag->Title());
    SetFieldText(ArtistEdit, ID3Tag->Artist());
    SetFieldText(AlbumEdit, ID3Tag->Album());
    SetFieldText(TrackEdit, IntToStr(ID3Tag->Track()));
    SetFieldText(YearEdit, ID3Tag->Year());
    const int genre = ID3Tag->GenreIndex();
    // Genre 0 selects item 1. A number with no name in the list, such as 255, selects the blank
    // item.
    GenreComboBox->setCurrentIndex(genre < GenreCount ? genre + 1 : 0);
    SetFieldText(CommentEdit, ID3Tag->Comment());
}

void TEditTagsForm::SaveButtonClick()
{
    if (!ID3Tag) return;
    // The fields replace the values in the tag object first; the file is touched only by
    // SaveToFile below.
    ID3Tag->SetTitle(FieldText(TitleEdit));
    ID3Tag->SetArtist(FieldText(ArtistEdit));
    ID3Tag->SetAlbum(FieldText(AlbumEdit));
    ID3Tag->SetYear(FieldText(YearEdit));
    ID3Tag->SetTrack(TrackFromText(FieldText(TrackEdit)));
    const int item = GenreComboBox->currentIndex();
    // Reverses the shift made on loading: item 1 gives genre 0, and the blank item, or no item at
    // all (-1), gives 255.
    ID3Tag->SetGenreIndex(static_cast<uint8_t>(item <= 0 ? NoGenre : item - 1));
    ID3Tag->SetComment(FieldText(CommentEdit));

    const std::string path = FileList->FileName();
    // The existence check runs first, so SaveToFile is not called for a file that has gone.
    const bool saved = FileExists(path) && ID3Tag->SaveToFile(path);
    if (!saved) Dialogs().ShowMessage(TBoxText("Can not save tag to the file: ").Path(path));
    FileListChange();  // the fields show what the file now holds
    if (MainForm) MainForm->TagsChanged = true;
}

void TEditTagsForm::RemoveButtonClick()
{
    if (!ID3Tag) return;
    const std::string path = FileList->FileName();
    // On success the fields are emptied without reading the file again; on failure they keep what
    // they show.
    if (FileExists(path) && ID3Tag->RemoveFromFile(path))
        ClearFields();
    else
        Dialogs().ShowMessage(TBoxText("Can not remove tag from the file: ").Path(path));
    if (MainForm) MainForm->TagsChanged = true;
}

void TEditTagsForm::CloseButtonClick()
{
    close();
}

void TEditTagsForm::FormClose()
{
    ID3Tag.reset();
}

void TEditTagsForm::ClearFields()
{
    // Clearing also fires textChanged, which takes a field widened for a long value back to its
    // typing limit.
    for (QLineEdit* edit :
         {TagExistsValue, TagVersionValue, TitleEdit, ArtistEdit, AlbumEdit, TrackEdit, YearEdit})
        edit->clear();
    GenreComboBox->setCurrentIndex(0);
    CommentEdit->clear();
}

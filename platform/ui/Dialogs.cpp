/*
 * Routes the program's boxes, file and folder choosers and web addresses to the one installed
 * TDialogs object. Callers fetch it through Dialogs(), which makes held image buttons let go
 * first. Box text arrives as TBoxText pieces, joined either as raw bytes for the record or decoded
 * piece by piece for the screen. The Qt set builds its message boxes in MakeMessageBox, which adds
 * break points and picks the parent window; the scripted set records a call before it takes an
 * answer from the front of a queue.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>

namespace {
std::unique_ptr<TDialogs>& Installed()
{
    // Built on first use, so it does not depend on the order in which globals are initialised. The
    // reference lets SetDialogs swap the pointer itself.
    static std::unique_ptr<TDialogs> dialogs = std::make_unique<TQtDialogs>();
    return dialogs;
}

// The modal window being shown (a box opened by it stands over it), else the active window.
QWidget* Owner()
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // With no active window, as when another program has the focus, the main form becomes the
    // parent.
    return QApplication::activeWindow() ? QApplication::activeWindow() : Application->MainForm();
}

QString BoxTitle() { return ToQt(Application->Title()); }

// Offers line breaks inside words too long for a line of the box (a path has no blanks):
// after each path separator, and within a piece that is still too long. Shorter words keep
// their breaks at blanks only.
QString Wrappable(const QString& text)
{
    constexpr int LongWord = 50;
    constexpr QChar ZeroWidthSpace(0x200B);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace()) ++end;
        const QStringView word = QStringView(text).mid(start, end - start);
        // Each word is judged by itself. One of 50 characters or fewer, separators included, is
        // copied unchanged.
        if (word.size() <= LongWord) {
            out += word;
        } else {
            int piece = 0;
            for (const QChar c : word) {
                out += c;
                ++piece;
                // The count restarts at every break. A 120-character word without separators gets
                // breaks after characters 50 and 100, while a separator at character 10 allows the
                // next unbroken piece its full 50.
                if (c == '/' || c == '\\' || piece >= LongWord) {
                    out += ZeroWidthSpace;
                    piece = 0;
                }
            }
        }
        while (end < text.size() && text.at(end).isSpace()) out += text.at(end++);
        start = end;
    }
    return out;
}
}  // namespace

TBoxText& TBoxText::Text(const std::string& text)
{
    pieces_.push_back({text, false});
    return *this;
}

TBoxText& TBoxText::Path(const std::string& path)
{
    pieces_.push_back({path, true});
    return *this;
}

// No conversion happens here, so path bytes come out exactly as they were put in.
std::string TBoxText::Bytes() const
{
    std::string bytes;
    for (const Piece& piece : pieces_) bytes += piece.bytes;
    return bytes;
}

// Decoding has to happen per piece, because the two kinds use different encodings. On a UTF-8 file
// system a path holds "é" as C3 A9, which the text conversion would show as two characters.
QString TBoxText::Shown() const
{
    QString shown;
    for (const Piece& piece : pieces_)
        shown += piece.path ? ShownPath(piece.bytes) : ToQt(piece.bytes);
    return shown;
}

// The reference is good only while the object stays installed or its old owner keeps it, so fetch
// it for each use instead of storing it.
TDialogs& Dialogs()
{
    TImage::LetGoOfAll();
    return *Installed();
}

std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const QString& title,
                                            const TBoxText& text,
                                            QMessageBox::StandardButtons buttons)
{
    auto box =
        std::make_unique<QMessageBox>(icon, title, Wrappable(text.Shown()), buttons, Owner());
    // Without this Qt guesses the format, and a file name that contains something like "<b>" could
    // be taken for markup and lose characters on screen.
    box->setTextFormat(Qt::PlainText);
    return box;
}

bool TOpenDialog::Execute()
{
    const auto chosen = Dialogs().OpenFile(Title, Filter);
    // Cancelling leaves FileName as it was, so an earlier choice survives.
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}

// The old object is moved out before the new one is assigned; assigning first would destroy it.
// The argument must not be null, since Dialogs() dereferences what is installed.
std::unique_ptr<TDialogs> SetDialogs(std::unique_ptr<TDialogs> dialogs)
{
    auto old = std::move(Installed());
    Installed() = std::move(dialogs);
    return old;
}

void TQtDialogs::ShowMessage(const TBoxText& text)
{
    // The temporary pointer lives to the end of the statement, so the box exists throughout exec()
    // and is destroyed right after.
    MakeMessageBox(QMessageBox::NoIcon, BoxTitle(), text, QMessageBox::Ok)->exec();
}

TModalResult TQtDialogs::MessageDlg(const TBoxText& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = "Information";
    switch (type) {
        case TMsgDlgType::mtWarning: icon = QMessageBox::Warning; title = "Warning"; break;
        case TMsgDlgType::mtError: icon = QMessageBox::Critical; title = "Error"; break;
        case TMsgDlgType::mtInformation: break;
        case TMsgDlgType::mtConfirmation: icon = QMessageBox::Question; title = "Confirm"; break;
    }
    const auto standard = buttons == TMsgDlgButtons::mbYesNo ? (QMessageBox::Yes | QMessageBox::No)
                                                             : QMessageBox::StandardButtons(QMessageBox::Ok);
    switch (MakeMessageBox(icon, title, text, standard)->exec()) {
        case QMessageBox::Yes: return TModalResult::mrYes;
        case QMessageBox::No: return TModalResult::mrNo;
        case QMessageBox::Ok: return TModalResult::mrOk;
        // Any other result counts as No for a Yes/No box and as OK otherwise, so callers do not
        // get mrCancel from here.
        default: return buttons == TMsgDlgButtons::mbYesNo ? TModalResult::mrNo : TModalResult::mrOk;
    }
}

void TQtDialogs::ShowError(const TBoxText& text)
{
    MakeMessageBox(QMessageBox::Critical, BoxTitle(), text, QMessageBox::Ok)->exec();
}

std::optional<std::string> TQtDialogs::OpenFile(const std::string& title, const std::string& filter)
{
    const QString name = QFileDialog::getOpenFileName(Owner(), ToQt(title), QString(), ToQt(filter));
    if (name.isEmpty()) return std::nullopt;
    // FromQt would turn characters outside Windows-1252 into '?', and the result would no longer
    // name the chosen file.
    return PathFromQt(name);
}

std::optional<std::string> TQtDialogs::BrowseForFolder(const std::string& title)
{
    const QString folder = QFileDialog::getExistingDirectory(Owner(), ToQt(title));
    if (folder.isEmpty()) return std::nullopt;
    return PathFromQt(folder);
}

bool TQtDialogs::OpenUrl(const std::string& url)
{
    // The address is one argument of the desktop's opener: no shell sees it.
    return QProcess::startDetached("xdg-open", {ToQt(url)});
}

void TScriptedDialogs::ShowMessage(const TBoxText& text)
{
    shown.push_back({"message", text.Bytes(), TMsgDlgType::mtInformation, text.Shown()});
}

TModalResult TScriptedDialogs::MessageDlg(const TBoxText& text, TMsgDlgType type,
                                          TMsgDlgButtons buttons)
{
    shown.push_back({"dialog", text.Bytes(), type, text.Shown()});
    if (answers.empty()) return buttons == TMsgDlgButtons::mbYesNo ? TModalResult::mrNo : TModalResult::mrOk;
    // Answers are handed out in order and not checked against the buttons. With only mrYes queued,
    // two Yes/No boxes return mrYes and then mrNo.
    const auto answer = answers.front();
    answers.pop_front();
    return answer;
}

void TScriptedDialogs::ShowError(const TBoxText& text)
{
    shown.push_back({"error", text.Bytes(), TMsgDlgType::mtError, text.Shown()});
}

std::optional<std::string> TScriptedDialogs::OpenFile(const std::string& title, const std::string&)
{
    shown.push_back({"open", title});
    if (files.empty()) return std::nullopt;
    // A queued nullopt plays a cancel between two choices: "a", nullopt, "b" gives a file, a
    // cancel and a file.
    auto file = files.front();
    files.pop_front();
    return file;
}

std::optional<std::string> TScriptedDialogs::BrowseForFolder(const std::string& title)
{
    shown.push_back({"folder", title});
    if (folders.empty()) return std::nullopt;
    auto folder = folders.front();
    folders.pop_front();
    return folder;
}

bool TScriptedDialogs::OpenUrl(const std::string& url)
{
    // Recorded even when urlOpens makes the call report failure.
    shown.push_back({"url", url});
    return urlOpens;
}

std::vector<std::string> TScriptedDialogs::Texts() const
{
    std::vector<std::string> texts;
    // Choosers and addresses are left out, and the texts are the raw bytes, not the shown form.
    for (const auto& s : shown)
        if (s.kind == "message" || s.kind == "dialog" || s.kind == "error") texts.push_back(s.text);
    return texts;
}

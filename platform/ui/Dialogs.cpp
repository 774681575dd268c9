/*
 * Shows the program's boxes either as modal Qt dialogs or through a scripted set. Callers reach
 * the installed set through Dialogs(), which looks it up on each call, so one put in by SetDialogs
 * serves from the next call on. The Qt set attaches its boxes to the active window, or to the main
 * window when none is active. The scripted set records each request and takes its reply from the
 * front of the matching queue.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/Application.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>

namespace {
std::unique_ptr<TDialogs>& Installed()
{
    // Built on first use, so the Qt dialogs are in place unless SetDialogs replaces them.
    static std::unique_ptr<TDialogs> dialogs = std::make_unique<TQtDialogs>();
    return dialogs;
}

QWidget* Owner() { return QApplication::activeWindow() ? QApplication::activeWindow() : Application->MainForm(); }

QString BoxTitle() { return ToQt(Application->Title()); }
}  // namespace

TDialogs& Dialogs() { return *Installed(); }

bool TOpenDialog::Execute()
{
    // On cancel FileName keeps the value it had before.
    const auto chosen = Dialogs().OpenFile(Title, Filter);
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}

std::unique_ptr<TDialogs> SetDialogs(std::unique_ptr<TDialogs> dialogs)
{
    // The old set is moved out first, since assigning over it would destroy it. The caller owns it
    // afterwards and can hand it back to SetDialogs. The new pointer must not be null, because
    // Dialogs() dereferences it.
    auto old = std::move(Installed());
    Installed() = std::move(dialogs);
    return old;
}

void TQtDialogs::ShowMessage(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, BoxTitle(), ToQt(text), QMessageBox::Ok, Owner());
    box.exec();
}

TModalResult TQtDialogs::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    // These starting values are the ones mtInformation uses. The title here follows the type,
    // while the other two boxes carry the application's title.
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
    QMessageBox box(icon, title, ToQt(text), standard, Owner());
    switch (box.exec()) {
        case QMessageBox::Yes: return TModalResult::mrYes;
        case QMessageBox::No: return TModalResult::mrNo;
        case QMessageBox::Ok: return TModalResult::mrOk;
        // A result other than the three buttons counts as declining a Yes/No question, and as OK
        // in a box that has only that button.
        default: return buttons == TMsgDlgButtons::mbYesNo ? TModalResult::mrNo : TModalResult::mrOk;
    }
}

void TQtDialogs::ShowError(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, BoxTitle(), ToQt(text), QMessageBox::Ok, Owner());
    box.exec();
}

std::optional<std::string> TQtDialogs::OpenFile(const std::string& title, const std::string& filter)
{
    const QString name = QFileDialog::getOpenFileName(Owner(), ToQt(title), QString(), ToQt(filter));
    // Qt reports a cancelled dialog as an empty name.
    if (name.isEmpty()) return std::nullopt;
    return PathFromQt(name);
}

std::optional<std::string> TQtDialogs::BrowseForFolder(const std::string& title)
{
    const QString folder = QFileDialog::getExistingDirectory(Owner(), ToQt(title));
    if (folder.isEmpty()) return std::nullopt;
    return PathFromQt(folder);
}

// The result tells only whether the opener process started, not whether a browser then showed the
// page.
bool TQtDialogs::OpenUrl(const std::string& url)
{
    // The address is one argument of the desktop's opener: no shell sees it.
    return QProcess::startDetached("xdg-open", {ToQt(url)});
}

void TScriptedDialogs::ShowMessage(const std::string& text) { shown.push_back({"message", text}); }

TModalResult TScriptedDialogs::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    shown.push_back({"dialog", text, type});
    if (answers.empty()) return buttons == TMsgDlgButtons::mbYesNo ? TModalResult::mrNo : TModalResult::mrOk;
    const auto answer = answers.front();
    answers.pop_front();
    return answer;
}

void TScriptedDialogs::ShowError(const std::string& text) { shown.push_back({"error", text, TMsgDlgType::mtError}); }

std::optional<std::string> TScriptedDialogs::OpenFile(const std::string& title, const std::string&)
{
    // Recorded before the queue is looked at, so a cancelled dialog appears in shown too.
    shown.push_back({"open", title});
    if (files.empty()) return std::nullopt;
    // An entry may itself be nullopt, which plays a cancel between two chosen files.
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
    shown.push_back({"url", url});
    // Nothing is launched; the test sets the result in advance.
    return urlOpens;
}

std::vector<std::string> TScriptedDialogs::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& s : shown)
        if (s.kind == "message" || s.kind == "dialog" || s.kind == "error") texts.push_back(s.text);
    return texts;
}

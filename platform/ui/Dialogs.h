#pragma once
// Every box and dialog the program shows goes through one interface: the real modal Qt
// dialogs (timers keep ticking while one is open), or a scripted set for tests that records
// the texts and hands out queued answers.
#include <QMessageBox>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The text of a box: program text (single-byte, shown as Windows-1252) with file-system paths
// in it, each shown as the file system spells it. A program text without paths converts to
// it implicitly.
class TBoxText {
public:
    TBoxText() = default;
    TBoxText(std::string text) { Text(text); }
    TBoxText(const char* text) { Text(text); }
    TBoxText& Text(const std::string& text);
    TBoxText& Path(const std::string& path);
    // The pieces' bytes joined, as the program keeps them.
    std::string Bytes() const;
    // What the box shows.
    QString Shown() const;

private:
    struct Piece {
        std::string bytes;
        bool path;
    };
    std::vector<Piece> pieces_;
};

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
enum class TMsgDlgButtons { mbOK, mbYesNo };
enum class TModalResult { mrOk, mrYes, mrNo, mrCancel };

class TDialogs {
public:
    virtual ~TDialogs() = default;
    // A plain box: the text and an OK button.
    virtual void ShowMessage(const TBoxText& text) = 0;
    // A typed box with the buttons OK or Yes and No.
    virtual TModalResult MessageDlg(const TBoxText& text, TMsgDlgType type,
                                    TMsgDlgButtons buttons) = 0;
    // The standard error box.
    virtual void ShowError(const TBoxText& text) = 0;
    // The open-file dialog; nullopt when cancelled. filter empty: all files.
    virtual std::optional<std::string> OpenFile(const std::string& title,
                                                const std::string& filter) = 0;
    // The browse-for-folder dialog (file-system folders only); nullopt when cancelled.
    virtual std::optional<std::string> BrowseForFolder(const std::string& title) = 0;
    // Opens a web address in the user's default browser; false when it could not start.
    virtual bool OpenUrl(const std::string& url) = 0;
};

// The open-file dialog component: a title and a filter (empty: all files).
struct TOpenDialog {
    std::string Title;
    std::string Filter;
    std::string FileName;  // the chosen file after Execute returned true
    bool Execute();
};

// Every box starts here. A held image button would lose its release to the box, so it lets
// go first.
TDialogs& Dialogs();
// Installs another implementation (tests); returns the one it replaces.
std::unique_ptr<TDialogs> SetDialogs(std::unique_ptr<TDialogs> dialogs);

class TQtDialogs : public TDialogs {
public:
    void ShowMessage(const TBoxText& text) override;
    TModalResult MessageDlg(const TBoxText& text, TMsgDlgType type,
                            TMsgDlgButtons buttons) override;
    void ShowError(const TBoxText& text) override;
    std::optional<std::string> OpenFile(const std::string& title, const std::string& filter) override;
    std::optional<std::string> BrowseForFolder(const std::string& title) override;
    bool OpenUrl(const std::string& url) override;
};

// Records every box and answers from queues; an empty queue answers "cancel" / mrOk / mrNo.
class TScriptedDialogs : public TDialogs {
public:
    struct Shown {
        std::string kind;  // "message", "dialog", "error", "open", "folder", "url"
        std::string text;  // the box's text, the dialog's title or the address
        TMsgDlgType type = TMsgDlgType::mtInformation;
        QString shownText;  // the box's text as shown
    };
    std::vector<Shown> shown;
    std::deque<TModalResult> answers;
    std::deque<std::optional<std::string>> files;
    std::deque<std::optional<std::string>> folders;
    bool urlOpens = true;

    void ShowMessage(const TBoxText& text) override;
    TModalResult MessageDlg(const TBoxText& text, TMsgDlgType type,
                            TMsgDlgButtons buttons) override;
    void ShowError(const TBoxText& text) override;
    std::optional<std::string> OpenFile(const std::string& title, const std::string& filter) override;
    std::optional<std::string> BrowseForFolder(const std::string& title) override;
    bool OpenUrl(const std::string& url) override;

    // The texts of the boxes shown, in order (messages, dialogs and errors).
    std::vector<std::string> Texts() const;
};

// A box of the real dialogs, not yet shown: its text wraps, so that a long path without
// blanks is shown whole instead of cut off at the box's greatest width.
std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const QString& title,
                                            const TBoxText& text,
                                            QMessageBox::StandardButtons buttons);

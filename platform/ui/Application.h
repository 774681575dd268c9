#pragma once
// The application object and the screen: the program's title, its busy cursor, the standard
// error box, and the sizes of the primary display that the windows place themselves by.
#include <QRect>

#include <exception>
#include <string>
#include <vector>

class QWidget;

enum class TCursor { crDefault, crHourGlass, crHandPoint };

class TApplication {
public:
    // The title of the program's task-bar button: on this system the main window's title.
    std::string Title() const;
    void SetTitle(const std::string& title);

    // The main window, whose title is the application title. Set by the program body.
    void SetMainForm(QWidget* form) { mainForm_ = form; }
    QWidget* MainForm() const { return mainForm_; }

    // The standard error box: the error's message in an error dialog.
    void ShowException(const std::exception& error);

    // Handles pending window messages (paints included) before returning.
    void ProcessMessages();

    // The folder of the program's own file, without a trailing separator. Tests lay out a
    // program folder of their own and set it here.
    std::string ProgramFolder() const;
    void SetProgramFolder(const std::string& folder) { programFolder_ = folder; }

private:
    QWidget* mainForm_ = nullptr;
    std::string title_;
    std::string programFolder_;
};

extern TApplication* Application;

// Sizes of the primary display. Tests set them; otherwise they come from Qt's primary screen.
class TScreen {
public:
    int Width() const;
    int Height() const;
    int WorkAreaWidth() const;
    int WorkAreaHeight() const;
    int WorkAreaTop() const;
    int DesktopWidth() const;  // all monitors together
    int DesktopHeight() const;
    std::vector<QRect> Monitors() const;  // each monitor's area, the primary first
    QRect WorkArea() const;               // the primary's work area

    // The mouse cursor of the whole application.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    // For tests: fixed sizes instead of the real screen's.
    void SetSizes(int width, int height, int workAreaHeight, int desktopWidth, int desktopHeight);
    void ResetSizes() { fixed_ = false; }

private:
    bool fixed_ = false;
    int width_ = 0, height_ = 0, workAreaHeight_ = 0, desktopWidth_ = 0, desktopHeight_ = 0;
    TCursor cursor_ = TCursor::crDefault;
};

extern TScreen* Screen;

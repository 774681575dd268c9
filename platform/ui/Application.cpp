/*
 * Keeps the process-wide application and screen objects behind two global pointers, and runs event
 * handlers so that what they throw ends in an error box. CallHandler passes a caught exception to
 * ShowException, which displays it through Dialogs(). The screen sizes are asked from Qt anew at
 * each call, unless SetSizes has fixed them. Without a primary screen they fall back to 800 by
 * 600.
 */
#include "platform/ui/Application.h"

#include "platform/core/FileSystem.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
TApplication applicationObject;
TScreen screenObject;
}  // namespace

TApplication* Application = &applicationObject;
TScreen* Screen = &screenObject;

// Qt does not support exceptions that pass through its event loop, so none from the handler may
// leave here. A throw abandons the rest of that handler only.
void CallHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    } catch (...) {
        Application->ShowException(std::runtime_error("Unknown error."));
    }
}

std::string TApplication::Title() const
{
    // The window's own title wins, so a change made directly on the window is seen here too;
    // title_ answers only while there is no main window.
    return mainForm_ ? FromQt(mainForm_->windowTitle()) : title_;
}

void TApplication::SetTitle(const std::string& title)
{
    title_ = title;
    if (mainForm_) mainForm_->setWindowTitle(ToQt(title));
}

void TApplication::ShowException(const std::exception& error)
{
    // Error texts name the file that failed (and give the system's own reason): shown as the
    // file system spells them, which leaves a single-byte text readable too.
    Dialogs().ShowError(TBoxText().Path(error.what()));
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

std::string TApplication::ProgramFolder() const
{
    return programFolder_.empty() ? ExecutableDir() : programFolder_;
}

namespace {
QScreen* Primary() { return QGuiApplication::primaryScreen(); }
}  // namespace

int TScreen::Width() const { return fixed_ ? width_ : (Primary() ? Primary()->geometry().width() : 800); }
int TScreen::Height() const
{
    return fixed_ ? height_ : (Primary() ? Primary()->geometry().height() : 600);
}
int TScreen::WorkAreaWidth() const
{
    return fixed_ ? width_ : (Primary() ? Primary()->availableGeometry().width() : Width());
}
int TScreen::WorkAreaHeight() const
{
    return fixed_ ? workAreaHeight_ : (Primary() ? Primary()->availableGeometry().height() : Height());
}
int TScreen::WorkAreaTop() const
{
    return fixed_ ? 0 : (Primary() ? Primary()->availableGeometry().top() : 0);
}
int TScreen::DesktopWidth() const
{
    return fixed_ ? desktopWidth_ : (Primary() ? Primary()->virtualGeometry().width() : Width());
}
int TScreen::DesktopHeight() const
{
    return fixed_ ? desktopHeight_ : (Primary() ? Primary()->virtualGeometry().height() : Height());
}

std::vector<QRect> TScreen::Monitors() const
{
    // With fixed sizes there is one monitor at the origin, even when the desktop is set wider than
    // it.
    if (fixed_ || !Primary()) return {QRect(0, 0, Width(), Height())};
    std::vector<QRect> monitors = {Primary()->geometry()};
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != Primary()) monitors.push_back(screen->geometry());
    return monitors;
}

QRect TScreen::WorkArea() const
{
    if (fixed_ || !Primary()) return QRect(0, WorkAreaTop(), WorkAreaWidth(), WorkAreaHeight());
    return Primary()->availableGeometry();
}

void TScreen::SetSizes(int width, int height, int workAreaHeight, int desktopWidth, int desktopHeight)
{
    fixed_ = true;
    width_ = width;
    height_ = height;
    workAreaHeight_ = workAreaHeight;
    desktopWidth_ = desktopWidth;
    desktopHeight_ = desktopHeight;
}

// Keeps at most one entry of its own on Qt's stack of override cursors. From crHourGlass to
// crHandPoint the old entry is popped before the new one is pushed; crDefault only pops. Requests
// therefore do not nest: one crDefault ends any number of crHourGlass calls.
void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == cursor_) return;
    if (cursor_ != TCursor::crDefault) QApplication::restoreOverrideCursor();
    cursor_ = cursor;
    if (cursor == TCursor::crHourGlass) QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (cursor == TCursor::crHandPoint) QApplication::setOverrideCursor(Qt::PointingHandCursor);
}

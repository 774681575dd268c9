/*
 * Turns Qt's window events into a form's optional handlers and keeps its aligned panels laid out
 * below the menu bar. Setting a menu bar reserves its height as the top contents margin, which
 * ClientArea reads back; a resize stretches the bar, realigns the panels and only then runs
 * OnResize. ShowModal waits on visibility alone, so hiding or closing the window is what ends it.
 */
#include "platform/ui/Forms.h"

#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/QtText.h"

#include <QCloseEvent>

#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>

std::function<void(TForm&)> TForm::ModalHook;

TForm::TForm(TFormStyle style, QWidget* parent) : QWidget(parent, Qt::Window)
{
    switch (style) {
        case TFormStyle::Normal:
            break;
        case TFormStyle::Frameless:
            setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
            break;
        case TFormStyle::FramelessOnTop:
            setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            break;
    }
}

TForm::~TForm() = default;

std::string TForm::Caption() const
{
    return FromQt(windowTitle());
}
void TForm::SetCaption(const std::string& caption)
{
    setWindowTitle(ToQt(caption));
}

void TForm::SetPlace(int left, int top)
{
    setGeometry(left, top, width(), height());
    // A place equal to the one the window already has changes nothing above, and the window
    // system would then place the window where it likes (the window manager's own placement).
    if (QWindow* window = windowHandle()) window->setPosition(geometry().topLeft());
}

void TForm::SetColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

void TForm::SetMenuBar(QMenuBar* menuBar)
{
    menuBar_ = menuBar;
    // The form becomes the parent and so deletes the bar with itself.
    menuBar_->setParent(this);
    menuBar_->setGeometry(0, 0, width(), menuBar_->sizeHint().height());
    setContentsMargins(0, menuBar_->sizeHint().height(), 0, 0);
    RealignChildren(this);
}

QRect TForm::ClientArea() const
{
    return contentsRect();
}

void TForm::ShowModal()
{
    if (ModalHook) {
        // Modality must be set before show(), as a change on a visible window takes effect only
        // once it is hidden and shown again.
        setWindowModality(Qt::ApplicationModal);
        show();
        ModalHook(*this);
        hide();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    while (isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void TForm::BringToFront()
{
    show();
    raise();
    activateWindow();
}

void TForm::CenterOver(const QWidget* other)
{
    if (!other) return;
    const QRect over = other->frameGeometry();
    const QRect own = frameGeometry();
    const int left = over.x() + (over.width() - own.width()) / 2;
    const int top = over.y() + (over.height() - own.height()) / 2;
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp does
    // not allow. A window 1200 wide on a 1024 screen gives max(0, -176) = 0 and sits at the left
    // edge.
    move(std::clamp(left, 0, std::max(0, Screen->Width() - own.width())),
         std::clamp(top, 0, std::max(0, Screen->Height() - own.height())));
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window, and do not run OnShow.
    if (!event->spontaneous() && OnShow) CallHandler(OnShow);
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The handler runs while the window is still there and cannot prevent the close, since the
    // event is accepted afterwards.
    if (OnClose) CallHandler(OnClose);
    event->accept();
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), menuBar_->sizeHint().height());
    RealignChildren(this);
    if (OnResize) CallHandler(OnResize);
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // This event arrives on losing activation too, hence the isActiveWindow() test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && OnActivate)
        CallHandler(OnActivate);
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && OnKeyEscape) {
        CallHandler(OnKeyEscape);
        return;
    }
    QWidget::keyPressEvent(event);
}

#pragma once
// TForm: a top-level window of the program. Place and size are those of its client area (menu
// bar included), read and set alike, so a place that is read and set again stays where it was
// under a window manager's frame; its aligned panels are laid out like the platform's form
// library. Its events run through CallHandler.
#include <QWidget>

#include <functional>
#include <string>

class QMenuBar;

enum class TFormStyle { Normal, Frameless, FramelessOnTop };

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(TFormStyle style = TFormStyle::Normal, QWidget* parent = nullptr);
    ~TForm() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    int Left() const { return geometry().x(); }
    int Top() const { return geometry().y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int left) { SetPlace(left, Top()); }
    void SetTop(int top) { SetPlace(Left(), top); }
    void SetPlace(int left, int top);  // asked of the window manager even where it stands
    void SetWidth(int w) { resize(w, height()); }
    void SetHeight(int h) { resize(width(), h); }  // the minimum size holds
    int ClientWidth() const { return width(); }

    void SetColor(const QColor& color);
    void SetMenuBar(QMenuBar* menuBar);
    QMenuBar* MenuBar() const { return menuBar_; }

    // Shows the window modally and returns when it is hidden again. Tests install ModalHook
    // to act on the window instead of running a nested loop.
    void ShowModal();
    static std::function<void(TForm&)> ModalHook;

    void BringToFront();
    // Centres the window over another one, kept on the screen.
    void CenterOver(const QWidget* other);

    std::function<void()> OnShow;      // each time the window is shown
    std::function<void()> OnActivate;  // each time it becomes the active window
    std::function<void()> OnClose;     // closed by the user or by Close()
    std::function<void()> OnResize;    // every change of size
    std::function<void()> OnKeyEscape; // the Esc key

    // The area below the menu bar where the aligned panels lie.
    QRect ClientArea() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMenuBar* menuBar_ = nullptr;
};

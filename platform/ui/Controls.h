#pragma once
// The visual controls of the program's windows over Qt widgets. Geometry is in pixels within
// the parent; texts are byte strings (Windows-1252 on screen).
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

// Position helpers shared by every control.
inline int LeftOf(const QWidget* w) { return w->x(); }
inline int TopOf(const QWidget* w) { return w->y(); }
void SetLeft(QWidget* w, int left);
void SetTop(QWidget* w, int top);
void SetWidth(QWidget* w, int width);
void SetHeight(QWidget* w, int height);
void SetBounds(QWidget* w, int left, int top, int width, int height);

// A label that sizes itself to its text and shows it exactly (an "&" marks no accelerator).
class TLabel : public QLabel {
public:
    TLabel(QWidget* parent, int left, int top, const std::string& caption = "");
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    void SetFontSpec(const QString& family, int pixelSize, bool bold);
    void SetFontPointSize(int points);
    void SetTextColor(const QColor& color);
    void SetBackground(const QColor& color);  // invalid colour: transparent
    bool AutoSize = true;

    // The size a text needs in a font. Measuring (shaping) a text is the costly part of a
    // caption change, so sizes are kept per font and text: lyric lines that move from label
    // to label, and the ticker's copies of them, are measured once.
    static QSize TextSize(const QFont& font, const QString& text);

private:
    void Fit();
    std::string caption_;
};

// A picture; with handlers it is an image button: hand cursor, hint as tooltip, and for a left
// press and release over it mouse down, click, mouse up in that order (the click only when the
// release is over the same image; the mouse up goes to the pressed image whatever happened).
//
// A press is held until its release. A release the image never gets counts as a release away
// from it (mouse up, no click): a box or another window opens, the mouse is released over
// another widget, the window is deactivated, or the image is hidden. The real release that
// may still follow is then ignored, so the mouse up runs once per press.
class TImage : public QLabel {
public:
    TImage(QWidget* parent, int left, int top, int width, int height);
    ~TImage() override;
    void SetPicture(const QPixmap& picture);
    void SetStretch(bool stretch);
    void SetHint(const std::string& hint);
    void MakeButton(const std::string& hint);  // hand cursor + hint

    std::function<void(Qt::MouseButton, int x, int y)> OnMouseDown;
    std::function<void()> OnClick;
    std::function<void(Qt::MouseButton, int x, int y)> OnMouseUp;
    std::function<void(int x, int y)> OnMouseMove;

    int Tag = 0;

    // Simulated input for tests and for code that clicks programmatically.
    void Press(Qt::MouseButton button = Qt::LeftButton, int x = 1, int y = 1);
    void Release(Qt::MouseButton button = Qt::LeftButton, int x = 1, int y = 1);
    void ClickFully() { Press(); Release(); }

    bool Held() const { return held_ != Qt::NoButton; }
    // Ends a held press as a release away from the image; nothing when none is held.
    void LetGo();
    // Every held image lets go: called before a box opens, which takes the release.
    static void LetGoOfAll();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Hold(Qt::MouseButton button);
    void LetGoLater();
    void EndHold();

    bool stretch_ = false;
    QPixmap picture_;
    Qt::MouseButton held_ = Qt::NoButton;  // the button of the press being held
    bool releaseLost_ = false;             // let go: the late real release is ignored
};

// A filled rectangle without outline.
class TShape : public QWidget {
public:
    TShape(QWidget* parent, int left, int top, int width, int height, const QColor& color);
};

enum class TAlign { alNone, alTop, alBottom, alLeft, alClient };

// A panel that lays out its aligned children like the platform's form library: top-aligned
// ones stack from the top, bottom-aligned from the bottom (a bottom panel that is shown goes
// below those already shown), the client-aligned one takes what is left. Children anchored
// to the right keep their distance to the right edge.
class TPanel : public QFrame {
public:
    TPanel(QWidget* parent, const QColor& color = QColor());
    void SetColor(const QColor& color);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    void AnchorRight(QWidget* child);  // keeps its current distance to the right edge
    void Realign();

    // Shown or hidden by the program; a bottom panel shown goes to the lowest place.
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TAlign align_ = TAlign::alNone;
    struct Anchor {
        QWidget* child;
        int rightGap;
    };
    std::vector<Anchor> anchors_;
    int lastWidth_ = -1;
};

// Aligns any widget within its parent (TPanel::SetAlign does this for panels).
void SetAlignOf(QWidget* widget, TAlign align);

// Lays out the aligned panels of a container (a form's client area or a panel).
void RealignChildren(QWidget* container);

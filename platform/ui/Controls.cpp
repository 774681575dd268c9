#include "platform/ui/Controls.h"

#include "platform/ui/Dispatch.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

void SetLeft(QWidget* w, int left)
{
    w->move(left, w->y());
}
void SetTop(QWidget* w, int top)
{
    w->move(w->x(), top);
}
void SetWidth(QWidget* w, int width)
{
    // A negative size becomes 0, here and in SetHeight and SetBounds.
    w->resize(std::max(0, width), w->height());
}
void SetHeight(QWidget* w, int height)
{
    w->resize(w->width(), std::max(0, height));
}
void SetBounds(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

// --- TLabel ---

TLabel::TLabel(QWidget* parent, int left, int top, const std::string& caption) : QLabel(parent)
{
    // Plain text keeps Qt from reading markup in a caption. Margins and indent are zero because
    // Fit makes the label exactly as large as the measured text; extra space inside it would cut
    // the text off.
    setTextFormat(Qt::PlainText);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setIndent(0);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    move(left, top);
    SetCaption(caption);
}

void TLabel::SetCaption(const std::string& caption)
{
    if (caption != caption_) {
        caption_ = caption;
        setText(ToQt(caption));  // an unchanged text is not repainted
    }
    // Runs for an unchanged caption too, so a label that was resized from outside gets its text
    // size back while AutoSize is on.
    Fit();
}

void TLabel::SetFontSpec(const QString& family, int pixelSize, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    setFont(f);
    Fit();
}

void TLabel::SetFontPointSize(int points)
{
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    Fit();
}

void TLabel::SetTextColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void TLabel::SetBackground(const QColor& color)
{
    if (!color.isValid()) {
        setAutoFillBackground(false);
        setAttribute(Qt::WA_TranslucentBackground);
        return;
    }
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

QSize TLabel::TextSize(const QFont& font, const QString& text)
{
    // Two generations: when the newer is full it becomes the older one, so the sizes in use
    // (the lines on the screen now) survive the turn and are never all measured again.
    constexpr int MaxPerGeneration = 4096;
    using Sizes = QHash<std::pair<QFont, QString>, QSize>;
    static Sizes newer, older;
    const std::pair<QFont, QString> key(font, text);
    if (auto found = newer.constFind(key); found != newer.constEnd()) return *found;
    if (newer.size() >= MaxPerGeneration) {
        older = std::move(newer);
        newer = Sizes();
    }
    if (auto found = older.constFind(key); found != older.constEnd()) {
        newer.insert(key, *found);
        return *found;
    }
    // Measured with real-valued metrics and rounded up: the rounded integer width can be
    // one pixel short of what the text needs.
    const QFontMetricsF metrics(font);
    const QSize size(static_cast<int>(std::ceil(metrics.horizontalAdvance(text))),
                     static_cast<int>(std::ceil(metrics.height())));
    newer.insert(key, size);
    return size;
}

void TLabel::Fit()
{
    if (!AutoSize) return;
    const QSize size = TextSize(font(), text());
    if (size != this->size()) resize(size);
}

// --- TImage ---

TImage::TImage(QWidget* parent, int left, int top, int width, int height) : QLabel(parent)
{
    setGeometry(left, top, width, height);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void TImage::SetPicture(const QPixmap& picture)
{
    picture_ = picture;
    setPixmap(picture);
    setScaledContents(stretch_);
}

void TImage::SetStretch(bool stretch)
{
    stretch_ = stretch;
    setScaledContents(stretch);
}

void TImage::SetHint(const std::string& hint)
{
    setToolTip(ToQt(hint));
}

void TImage::MakeButton(const std::string& hint)
{
    setCursor(Qt::PointingHandCursor);
    SetHint(hint);
}

namespace {
std::vector<TImage*>& HeldImages()
{
    static std::vector<TImage*> held;
    return held;
}
}  // namespace

void TImage::Hold(Qt::MouseButton button)
{
    releaseLost_ = false;
    if (Held()) return;
    held_ = button == Qt::NoButton ? Qt::LeftButton : button;
    HeldImages().push_back(this);
    // Sees the boxes, windows and releases elsewhere that take the release from this image.
    qApp->installEventFilter(this);
}

void TImage::EndHold()
{
    if (!Held()) return;
    held_ = Qt::NoButton;
    auto& held = HeldImages();
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
    qApp->removeEventFilter(this);
}

void TImage::Press(Qt::MouseButton button, int x, int y)
{
    Hold(button);
    if (OnMouseDown) CallHandler([&] { OnMouseDown(button, x, y); });
}

void TImage::Release(Qt::MouseButton button, int x, int y)
{
    if (releaseLost_ && !Held()) {
        releaseLost_ = false;  // its mouse up already ran when the press was let go
        return;
    }
    // Ended first: the click may open a box or another window, which is no lost release.
    EndHold();
    // Decided before the click runs: the click may hide or move this very image.
    const bool over = rect().contains(x, y);
    if (button == Qt::LeftButton && over && OnClick) CallHandler(OnClick);
    if (OnMouseUp) CallHandler([&] { OnMouseUp(button, x, y); });
}

void TImage::LetGo()
{
    if (!Held()) return;
    const Qt::MouseButton button = held_;
    EndHold();
    releaseLost_ = true;
    // A point outside the image: no click.
    if (OnMouseUp) CallHandler([&] { OnMouseUp(button, -1, -1); });
}

void TImage::LetGoOfAll()
{
    const std::vector<TImage*> held = HeldImages();  // LetGo edits the list
    for (TImage* image : held) image->LetGo();
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    Press(event->button(), p.x(), p.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    Release(event->button(), p.x(), p.y());
}

void TImage::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Qt sends moves only while a button is held, unless mouse tracking is switched on for the
    // widget.
    if (OnMouseMove) CallHandler([&] { OnMouseMove(p.x(), p.y()); });
}

// Events that take the release away let go once the event is done with: the window may be
// in the middle of closing for good, and a let-go pending for an image that is destroyed
// meanwhile is dropped with it.
void TImage::LetGoLater()
{
    if (Held()) QMetaObject::invokeMethod(this, &TImage::LetGo, Qt::QueuedConnection);
}

void TImage::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    LetGoLater();
}

bool TImage::event(QEvent* event)
{
    // The window passes its deactivation down to its children.
    if (event->type() == QEvent::WindowDeactivate) LetGoLater();
    return QLabel::event(event);
}

bool TImage::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (Held() && widget && widget != this) {
        // A modal window or a pop-up takes the mouse; other windows the program shows
        // meanwhile (the ticker, a tooltip) do not.
        const bool grabbingWindowShown = event->type() == QEvent::Show && widget->isWindow() &&
                                         (widget->isModal() || widget->windowType() == Qt::Popup);
        const bool releasedElsewhere = event->type() == QEvent::MouseButtonRelease;
        if (grabbingWindowShown || releasedElsewhere) LetGoLater();
    }
    return QLabel::eventFilter(watched, event);
}

TImage::~TImage()
{
    EndHold();
}

// --- TShape ---

TShape::TShape(QWidget* parent, int left, int top, int width, int height, const QColor& color)
    : QWidget(parent)
{
    setGeometry(left, top, width, height);
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

// --- alignment ---

namespace {
const char* const AlignProperty = "cantoviaAlign";
const char* const ShownStampProperty = "cantoviaShownStamp";
// Counts up across the whole process, so a larger stamp means aligned or shown later, whichever
// container the widget is in.
long long nextShownStamp = 1;

TAlign AlignOf(const QWidget* w)
{
    const QVariant v = w->property(AlignProperty);
    // A widget that never had an alignment set has no such property and stays out of the layout.
    return v.isValid() ? static_cast<TAlign>(v.toInt()) : TAlign::alNone;
}
}  // namespace

void SetAlignOf(QWidget* widget, TAlign align)
{
    widget->setProperty(AlignProperty, static_cast<int>(align));
    // A fresh stamp makes a newly aligned widget count as the last one shown.
    widget->setProperty(ShownStampProperty, nextShownStamp++);
    if (widget->parentWidget()) RealignChildren(widget->parentWidget());
}

// Space is dealt out in a fixed order: tops, bottoms, lefts, then the client. In an area of 400 by
// 300 with a top child 30 high, a bottom one 20 high and a left one 100 wide, the left child gets
// 100 by 250 at (0, 30) and the client 300 by 250 at (100, 30).
void RealignChildren(QWidget* container)
{
    std::vector<QWidget*> tops, bottoms, lefts;
    QWidget* client = nullptr;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // isHidden rather than isVisible: children of a window that is not on screen yet are not
        // visible, but must still be laid out.
        if (!w || w->isWindow() || w->isHidden()) continue;
        switch (AlignOf(w)) {
            case TAlign::alTop:
                tops.push_back(w);
                break;
            case TAlign::alBottom:
                bottoms.push_back(w);
                break;
            case TAlign::alLeft:
                lefts.push_back(w);
                break;
            case TAlign::alClient:
                // With several client children the last one found is placed; the others keep their
                // geometry.
                client = w;
                break;
            case TAlign::alNone:
                break;
        }
    }
    // The most recently shown bottom panel sits lowest.
    std::stable_sort(bottoms.begin(), bottoms.end(), [](QWidget* a, QWidget* b) {
        return a->property(ShownStampProperty).toLongLong() <
               b->property(ShownStampProperty).toLongLong();
    });
    const QRect area = container->contentsRect();
    int top = area.top();
    // QRect::bottom() is the last row inside the rectangle, so one more gives the edge: 300 for
    // rows 0 to 299.
    int bottom = area.bottom() + 1;
    int left = area.left();
    const int width = area.width();
    for (QWidget* w : tops) {
        w->setGeometry(area.left(), top, width, w->height());
        top += w->height();
    }
    for (auto it = bottoms.rbegin(); it != bottoms.rend(); ++it) {
        QWidget* w = *it;
        bottom -= w->height();
        w->setGeometry(area.left(), bottom, width, w->height());
    }
    for (QWidget* w : lefts) {
        w->setGeometry(left, top, w->width(), std::max(0, bottom - top));
        left += w->width();
    }
    if (client)
        client->setGeometry(left, top, std::max(0, area.right() + 1 - left),
                            std::max(0, bottom - top));
}

TPanel::TPanel(QWidget* parent, const QColor& color) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    if (color.isValid()) SetColor(color);
}

void TPanel::SetColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

void TPanel::SetAlign(TAlign align)
{
    align_ = align;
    SetAlignOf(this, align);
}

void TPanel::AnchorRight(QWidget* child)
{
    // The gap runs from the child's left edge to the panel's right edge. A child at x 460 in a
    // panel 500 wide has a gap of 40, and Realign moves it to 560 when the panel is 600 wide.
    anchors_.push_back({child, width() - child->x()});
}

void TPanel::Realign()
{
    for (const auto& a : anchors_) a.child->move(width() - a.rightGap, a.child->y());
    RealignChildren(this);
}

void TPanel::setVisible(bool visible)
{
    const bool wasHidden = isHidden();
    // The stamp must be set before the layout below sorts by it. Showing a panel that is already
    // shown does not move it to the lowest place.
    if (visible && wasHidden) setProperty(ShownStampProperty, nextShownStamp++);
    QFrame::setVisible(visible);
    // Equality here means the state really changed: shown while hidden, or hidden while shown.
    // Repeating the current state starts no layout of the parent.
    if (visible == wasHidden && parentWidget()) RealignChildren(parentWidget());
}

void TPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Realign();
}

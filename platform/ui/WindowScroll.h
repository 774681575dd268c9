#pragma once
// Sideways scrolling of a shown top-level window's pixels, its child widgets moving with them,
// where only the strip that comes into view is drawn.
//
// On an X server the window keeps a copy of its pixels in a server-side pixmap used as a ring:
// a step sends the new strip there and copies the pixmap to the window, with no round trip
// and without the widget repaint machinery. Qt's own picture of the window (its backing
// store) is moved and drawn in step, so an expose or a later repaint shows the same pixels.
// Elsewhere, or where the backing store is not a plain image, the step is QWidget::scroll.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <cstdint>
#include <functional>

class QImage;
class QRect;
class QWidget;

class TWindowScroll : public QObject {
public:
    // `window` is top-level; its children at the time are the ones that move.
    explicit TWindowScroll(QWidget* window);
    ~TWindowScroll() override;

    void Scroll(int dx);

    // Draws the strip coming into view into Qt's picture of the window, as a repaint would,
    // after the children have moved; returns false to leave it to a render of the window.
    std::function<bool(QImage& image, const QRect& strip)> DrawStrip;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ScrollOnServer(int dx);
    QImage* BackingImage() const;
    void MoveChildren(int dx, bool pixelsMoved);
    bool PreparePixmap(const QImage& image);
    void PutImage(const QImage& image, int x, int width, int toX);  // image columns to the pixmap
    void FreePixmap();

    QWidget* window_;
    QList<QPointer<QWidget>> children_;
    void* connection_ = nullptr;  // the X connection, null off X
    uint32_t pixmap_ = 0;
    uint32_t gc_ = 0;
    QSize pixmapSize_;
    int ringOffset_ = 0;
    uint8_t depth_ = 0;
    bool pixmapStale_ = true;  // Qt painted the window since the pixmap last took its pixels
    bool drawingStrip_ = false;
};

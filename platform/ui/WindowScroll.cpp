#include "platform/ui/WindowScroll.h"

#include <QtGui/qguiapplication_platform.h>
#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_connection_t* X(void* connection)
{
    return static_cast<xcb_connection_t*>(connection);
}

}  // namespace

TWindowScroll::TWindowScroll(QWidget* window) : QObject(window), window_(window)
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        connection_ = x11->connection();
    // Any paint by Qt changes the pixels the server copy must show.
    window_->installEventFilter(this);
    for (QWidget* child : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        children_.append(child);
        child->installEventFilter(this);
    }
}

TWindowScroll::~TWindowScroll()
{
    FreePixmap();
}

void TWindowScroll::Scroll(int dx)
{
    if (dx == 0) return;
    if (!connection_) {
        window_->scroll(dx, 0);
        return;
    }
    // On X, Qt's own scroll is never used: its server-side copy would go stale behind ours.
    if (!ScrollOnServer(dx)) MoveChildren(dx, false);
}

bool TWindowScroll::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint && !drawingStrip_) pixmapStale_ = true;
    return false;
}

QImage* TWindowScroll::BackingImage() const
{
    QBackingStore* store = window_->backingStore();
    auto* image = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    if (!image || image->devicePixelRatio() != 1.0 || image->width() < window_->width() ||
        image->height() < window_->height())
        return nullptr;
    return image;
}

bool TWindowScroll::ScrollOnServer(int dx)
{
    QWindow* handle = window_->windowHandle();
    QImage* image = BackingImage();
    const int w = window_->width();
    const int h = window_->height();
    if (!handle || !handle->isExposed() || !image || !window_->updatesEnabled() ||
        std::abs(dx) >= w)
        return false;
    if (!PreparePixmap(*image)) return false;
    // Repaints Qt still owes the window were asked for where the children are now: they are
    // done first, or they would land beside the moved pixels.
    QCoreApplication::sendPostedEvents(window_, QEvent::UpdateRequest);
    xcb_connection_t* c = X(connection_);
    if (pixmapStale_) {
        // Qt's last put from shared memory may still be read by the server: wait for it
        // before the image is written.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    // Qt's picture moves as the window's pixels do, and the strip coming in is drawn there.
    const int kept = w - std::abs(dx);
    const int from = std::max(0, -dx);
    const int to = std::max(0, dx);
    for (int y = 0; y < h; ++y) {
        uchar* row = image->scanLine(y);
        std::memmove(row + to * 4, row + from * 4, static_cast<size_t>(kept) * 4);
    }
    MoveChildren(dx, true);
    const QRect strip = dx < 0 ? QRect(w + dx, 0, -dx, h) : QRect(0, 0, dx, h);
    if (!DrawStrip || !DrawStrip(*image, strip)) {
        drawingStrip_ = true;
        window_->render(image, strip.topLeft(), QRegion(strip),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
        drawingStrip_ = false;
    }

    // The pixmap is a ring: window column x lies in pixmap column (x + offset) mod width, so
    // a step moves no pixels there; it takes the strip, and the window takes the pixmap in
    // two pieces.
    if (pixmapStale_) {
        ringOffset_ = 0;
        PutImage(*image, 0, w, 0);
        pixmapStale_ = false;
    } else {
        ringOffset_ = ((ringOffset_ - dx) % w + w) % w;
        for (int x = strip.left(); x <= strip.right();) {
            const int at = (x + ringOffset_) % w;
            const int run = std::min(strip.right() + 1 - x, w - at);
            PutImage(*image, x, run, at);
            x += run;
        }
    }
    const auto window = static_cast<xcb_window_t>(window_->winId());
    const int head = w - ringOffset_;
    xcb_copy_area(c, pixmap_, window, gc_, static_cast<int16_t>(ringOffset_), 0, 0, 0,
                  static_cast<uint16_t>(head), static_cast<uint16_t>(h));
    if (ringOffset_ > 0)
        xcb_copy_area(c, pixmap_, window, gc_, 0, 0, static_cast<int16_t>(head), 0,
                      static_cast<uint16_t>(ringOffset_), static_cast<uint16_t>(h));
    xcb_flush(c);
    return true;
}

void TWindowScroll::MoveChildren(int dx, bool pixelsMoved)
{
    // Moved with updates off, a child asks for no repaint: its pixels have moved already.
    if (pixelsMoved) window_->setAttribute(Qt::WA_UpdatesDisabled, true);
    for (QWidget* child : children_) {
        if (!child) continue;  // deleted since
        if (pixelsMoved) child->setAttribute(Qt::WA_UpdatesDisabled, true);
        child->move(child->x() + dx, child->y());
        if (pixelsMoved) child->setAttribute(Qt::WA_UpdatesDisabled, false);
    }
    if (pixelsMoved) window_->setAttribute(Qt::WA_UpdatesDisabled, false);
}

bool TWindowScroll::PreparePixmap(const QImage& image)
{
    const QSize size = window_->size();
    if (pixmap_ && pixmapSize_ == size) return true;
    FreePixmap();
    xcb_connection_t* c = X(connection_);
    const auto window = static_cast<xcb_window_t>(window_->winId());
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry) return false;
    depth_ = geometry->depth;
    free(geometry);
    // The image's pixels go to the server as they are, as Qt sends them: 32 bits a pixel in
    // the server's order (at depth 24 the server ignores the top byte).
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    const bool matches =
        (depth_ == 24 && (premultiplied || image.format() == QImage::Format_RGB32)) ||
        (depth_ == 32 && premultiplied);
    bool thirtyTwoBits = false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth_) thirtyTwoBits = it.data->bits_per_pixel == 32;
    if (!matches || !thirtyTwoBits || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    pixmap_ = xcb_generate_id(c);
    xcb_create_pixmap(c, depth_, pixmap_, window, static_cast<uint16_t>(size.width()),
                      static_cast<uint16_t>(size.height()));
    gc_ = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, gc_, pixmap_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    pixmapSize_ = size;
    pixmapStale_ = true;
    return true;
}

void TWindowScroll::PutImage(const QImage& image, int x, int width, int toX)
{
    xcb_connection_t* c = X(connection_);
    const int h = window_->height();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t maxBytes = static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4 - 64;
    const int rowsPerPut = std::max(1, static_cast<int>(maxBytes / rowBytes));
    std::vector<uint8_t> rows;
    for (int top = 0; top < h; top += rowsPerPut) {
        const int count = std::min(rowsPerPut, h - top);
        rows.resize(rowBytes * static_cast<size_t>(count));
        for (int y = 0; y < count; ++y)
            std::memcpy(rows.data() + rowBytes * static_cast<size_t>(y),
                        image.constScanLine(top + y) + x * 4, rowBytes);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc_, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(count), static_cast<int16_t>(toX),
                      static_cast<int16_t>(top), 0, depth_, static_cast<uint32_t>(rows.size()),
                      rows.data());
    }
}

void TWindowScroll::FreePixmap()
{
    // After the application the connection is gone, and the server frees what it held.
    if (!pixmap_ || !QCoreApplication::instance()) return;
    xcb_connection_t* c = X(connection_);
    xcb_free_gc(c, gc_);
    xcb_free_pixmap(c, pixmap_);
    xcb_flush(c);
    pixmap_ = gc_ = 0;
}

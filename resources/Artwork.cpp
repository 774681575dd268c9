#include "resources/Artwork.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace Artwork {
namespace {

// The window colours the artwork has to sit well with.
const QColor kAccent(146, 235, 146);    // song text and current lyrics line
const QColor kDeepAccent(38, 128, 56);  // the accent where the ground is light (tree, buttons)
const QColor kTeal(0, 128, 128);        // previous and coming lyrics lines
const QColor kBacking(192, 192, 192);   // the grey shapes behind transport and volume
const QColor kInk(40, 40, 40);          // symbols drawn on light ground

// Draws on a fresh image of the given ground, antialiased, and hands it back as a pixmap.
template <class Draw>
QPixmap Paint(int width, int height, const QColor& ground, Draw draw)
{
    if (width <= 0 || height <= 0) return QPixmap();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw(p);
    }
    return QPixmap::fromImage(image);
}

QPolygonF Polygon(std::initializer_list<QPointF> points)
{
    return QPolygonF(QList<QPointF>(points));
}

void FillShape(QPainter& p, const QPolygonF& shape, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(shape);
}

// ---- Frame strips: dark metal, lit along one third of their thickness, with a faint accent
// line on the edge that faces the panel's content.

enum class Side { Left, Right, Top, Bottom };  // where the strip lies, i.e. its outer edge

QPixmap FrameStrip(int width, int height, Side side)
{
    return Paint(width, height, Qt::black, [&](QPainter& p) {
        const bool vertical = side == Side::Left || side == Side::Right;
        const qreal thickness = vertical ? width : height;
        QPointF outer(0, 0), inner(0, 0);
        switch (side) {
            case Side::Left:
                inner = {thickness, 0};
                break;
            case Side::Right:
                outer = {thickness, 0};
                break;
            case Side::Top:
                inner = {0, thickness};
                break;
            case Side::Bottom:
                outer = {0, thickness};
                break;
        }
        QLinearGradient metal(outer, inner);
        metal.setColorAt(0.0, QColor(14, 15, 16));
        metal.setColorAt(0.2, QColor(58, 61, 64));
        metal.setColorAt(0.42, QColor(118, 122, 126));
        metal.setColorAt(0.6, QColor(70, 73, 76));
        metal.setColorAt(0.85, QColor(34, 36, 38));
        metal.setColorAt(1.0, QColor(10, 10, 11));
        p.fillRect(QRect(0, 0, width, height), metal);

        QColor glint = kAccent;
        glint.setAlpha(70);
        p.setPen(Qt::NoPen);
        p.setBrush(glint);
        switch (side) {
            case Side::Left:
                p.drawRect(QRect(width - 2, 0, 1, height));
                break;
            case Side::Right:
                p.drawRect(QRect(1, 0, 1, height));
                break;
            case Side::Top:
                p.drawRect(QRect(0, height - 2, width, 1));
                break;
            case Side::Bottom:
                p.drawRect(QRect(0, 1, width, 1));
                break;
        }
    });
}

// ---- The rounded ends of the grey backings. A cap stands 2 px higher than its backing, so its
// grey begins at row 2 and ends where the bottom frame strip begins.

QPixmap BackingCap(bool roundOnRight)
{
    return Paint(17, 31, Qt::transparent, [&](QPainter& p) {
        // No outline: the straight edges must meet the flat backing without a seam.
        const QRectF body = roundOnRight ? QRectF(-12, 2, 28, 29) : QRectF(1, 2, 28, 29);
        p.setPen(Qt::NoPen);
        p.setBrush(kBacking);
        p.drawRoundedRect(body, 9, 9);
    });
}

// ---- Keys: the transport, shuffle and "Show Control Panel" images are dark rounded keys with
// a light symbol, on the ground they stand on (grey backing, or black).

void DrawKey(QPainter& p, int size)
{
    const QRectF r(0.5, 0.5, size - 1, size - 1);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0.0, QColor(96, 100, 104));
    face.setColorAt(0.45, QColor(52, 55, 58));
    face.setColorAt(1.0, QColor(22, 23, 25));
    p.setPen(QPen(QColor(18, 18, 18), 1));
    p.setBrush(face);
    p.drawRoundedRect(r, 4, 4);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawLine(QPointF(4, 1.5), QPointF(size - 4, 1.5));
}

template <class Symbol>
QPixmap Key(const QColor& ground, int size, Symbol symbol)
{
    return Paint(size, size, ground, [&](QPainter& p) {
        DrawKey(p, size);
        symbol(p);
    });
}

void DrawTransportSymbol(QPainter& p, Transport which)
{
    auto bar = [&](qreal x, qreal width) {
        FillShape(p, QPolygonF(QRectF(x, 7, width, 10)), kAccent);
    };
    auto left = [&](qreal tip, qreal base) {
        FillShape(p, Polygon({{base, 7}, {base, 17}, {tip, 12}}), kAccent);
    };
    auto right = [&](qreal base, qreal tip) {
        FillShape(p, Polygon({{base, 7}, {base, 17}, {tip, 12}}), kAccent);
    };
    switch (which) {
        case Transport::Previous:
            bar(6, 2.5);
            left(8.5, 17.5);
            break;
        case Transport::Rewind:
            left(4.5, 12);
            left(11.5, 19);
            break;
        case Transport::Play:
            right(8.5, 17.5);
            break;
        case Transport::Pause:
            bar(7.5, 3.5);
            bar(13, 3.5);
            break;
        case Transport::Stop:
            FillShape(p, QPolygonF(QRectF(7, 7, 10, 10)), kAccent);
            break;
        case Transport::FastForward:
            right(5, 12.5);
            right(12, 19.5);
            break;
        case Transport::Next:
            right(6.5, 15.5);
            bar(15.5, 2.5);
            break;
    }
}

void DrawArrowHead(QPainter& p, QPointF tip, qreal dy)
{
    // A small head pointing right; dy tilts it to follow a rising or falling line.
    const QLineF dir(QPointF(tip.x() - 4, tip.y() - dy), tip);
    const QPointF back = tip - QPointF(dir.dx(), dir.dy()) / dir.length() * 4.5;
    const QPointF side = QPointF(-dir.dy(), dir.dx()) / dir.length() * 3.2;
    FillShape(p, Polygon({tip, back + side, back - side}), kAccent);
}

// ---- Volume slider.

void DrawSpeaker(QPainter& p, qreal x, qreal cy)
{
    FillShape(p,
              Polygon({{x, cy - 2.5},
                       {x + 3, cy - 2.5},
                       {x + 7, cy - 6},
                       {x + 7, cy + 6},
                       {x + 3, cy + 2.5},
                       {x, cy + 2.5}}),
              kInk);
    p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(x + 5, cy - 3.5, 7, 7), -50 * 16, 100 * 16);
}

// ---- Music note, the emblem of the tree's playlists, the splash and the icon.

void DrawNote(QPainter& p, const QRectF& box, const QColor& fill, const QColor& outline,
              qreal outlineWidth)
{
    const qreal w = box.width(), h = box.height();
    auto at = [&](qreal fx, qreal fy) { return QPointF(box.left() + fx * w, box.top() + fy * h); };
    QPainterPath note;
    // Head: a tilted oval at the lower left.
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), 0.27 * w, 0.17 * h);
    QTransform tilt;
    tilt.translate(at(0.3, 0.8).x(), at(0.3, 0.8).y());
    tilt.rotate(-22);
    note.addPath(tilt.map(head));
    // Stem from the head's right side up to the top.
    note.addRect(QRectF(at(0.49, 0.06), at(0.6, 0.78)));
    // Flag sweeping down to the right.
    QPainterPath flag;
    flag.moveTo(at(0.49, 0.04));
    flag.cubicTo(at(0.62, 0.26), at(1.02, 0.3), at(0.9, 0.62));
    flag.cubicTo(at(0.86, 0.44), at(0.74, 0.38), at(0.6, 0.36));
    flag.closeSubpath();
    note.addPath(flag);
    note.setFillRule(Qt::WindingFill);
    p.setPen(outlineWidth > 0 ? QPen(outline, outlineWidth) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawPath(note.simplified());
}

// The program's emblem on a square of side s: a note above a lyric line, the current line
// green and the coming one teal, as the lyrics panel shows them.
void DrawEmblem(QPainter& p, int s)
{
    // Whole pixels for the bars and the tile's edge keep the small sizes sharp.
    const qreal edge = s < 48 ? 1.0 : s / 32.0;
    const QRectF tile(edge / 2, edge / 2, s - edge, s - edge);
    QLinearGradient ground(tile.topLeft(), tile.bottomLeft());
    ground.setColorAt(0, QColor(44, 47, 50));
    ground.setColorAt(1, QColor(8, 8, 9));
    p.setPen(QPen(kAccent, edge));
    p.setBrush(ground);
    p.drawRoundedRect(tile, s * 0.18, s * 0.18);
    auto bar = [&](qreal left, qreal top, qreal width, const QColor& colour) {
        const qreal height = qMax(2.0, std::round(s * 0.075));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(
            QRectF(std::round(s * left), std::round(s * top), std::round(s * width), height),
            height / 3, height / 3);
    };
    if (s < 24) {  // room for the note and one line only
        DrawNote(p, QRectF(s * 0.25, s * 0.1, s * 0.5, s * 0.56), kAccent, kAccent, 0);
        bar(0.19, 0.75, 0.62, kAccent);
        return;
    }
    DrawNote(p, QRectF(s * 0.24, s * 0.12, s * 0.52, s * 0.5), kAccent, kAccent, 0);
    bar(0.17, 0.66, 0.66, kAccent);
    bar(0.17, 0.79, 0.46, kTeal);
}

}  // namespace

QPixmap FrameLeft(int height)
{
    return FrameStrip(8, height, Side::Left);
}
QPixmap FrameRight(int height)
{
    return FrameStrip(9, height, Side::Right);
}
QPixmap FrameTop(int width)
{
    return FrameStrip(width, 9, Side::Top);
}
QPixmap FrameBottom(int width)
{
    return FrameStrip(width, 9, Side::Bottom);
}
QPixmap BackingEndCap()
{
    return BackingCap(true);
}
QPixmap BackingStartCap()
{
    return BackingCap(false);
}

QPixmap TransportImage(Transport which)
{
    return Key(kBacking, 24, [&](QPainter& p) { DrawTransportSymbol(p, which); });
}

QPixmap ScrambleOnImage()
{
    return Key(kBacking, 24, [](QPainter& p) {
        p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath rising, falling;
        rising.moveTo(4, 16.5);
        rising.cubicTo(11, 16.5, 11, 7.5, 16, 7.5);
        falling.moveTo(4, 7.5);
        falling.cubicTo(11, 7.5, 11, 16.5, 16, 16.5);
        p.drawPath(rising);
        p.drawPath(falling);
        DrawArrowHead(p, QPointF(20, 7.5), 0);
        DrawArrowHead(p, QPointF(20, 16.5), 0);
    });
}

QPixmap ScrambleOffImage()
{
    return Key(kBacking, 24, [](QPainter& p) {
        p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(4, 12), QPointF(16, 12));
        DrawArrowHead(p, QPointF(20, 12), 0);
    });
}

QPixmap VolumeTrack()
{
    return Paint(220, 24, kBacking, [](QPainter& p) {
        DrawSpeaker(p, 3, 11);
        // A ramp under the thumb's path (left edges 18 to 80, so centres 29 to 91): thin where
        // the volume is low, tall where it is high.
        const QPolygonF ramp = Polygon({{24, 15.5}, {97, 15.5}, {97, 6.5}});
        QLinearGradient fill(QPointF(24, 0), QPointF(97, 0));
        fill.setColorAt(0, QColor(150, 150, 150));
        fill.setColorAt(1, kDeepAccent);
        p.setPen(QPen(QColor(110, 110, 110), 1));
        p.setBrush(fill);
        p.drawPolygon(ramp);
    });
}

QPixmap VolumeThumb()
{
    return Paint(22, 13, kBacking, [](QPainter& p) {
        const QRectF r(0.5, 0.5, 21, 12);
        QLinearGradient face(r.topLeft(), r.bottomLeft());
        face.setColorAt(0, QColor(110, 114, 118));
        face.setColorAt(0.5, QColor(56, 59, 62));
        face.setColorAt(1, QColor(26, 27, 29));
        p.setPen(QPen(QColor(18, 18, 18), 1));
        p.setBrush(face);
        p.drawRoundedRect(r, 3, 3);
        p.fillRect(QRectF(10, 3, 2, 7), kAccent);
    });
}

QPixmap ProgressEmpty()
{
    return Paint(100, 20, Qt::black, [](QPainter& p) {
        QLinearGradient trough(QPointF(0, 0), QPointF(0, 20));
        trough.setColorAt(0, QColor(12, 12, 12));
        trough.setColorAt(1, QColor(40, 42, 44));
        p.setPen(QPen(QColor(96, 100, 104), 1));
        p.setBrush(trough);
        p.drawRoundedRect(QRectF(0.5, 0.5, 99, 19), 4, 4);
    });
}

QPixmap ProgressFull()
{
    return Paint(100, 20, Qt::black, [](QPainter& p) {
        QLinearGradient bar(QPointF(0, 0), QPointF(0, 20));
        bar.setColorAt(0, QColor(206, 250, 206));
        bar.setColorAt(0.45, kAccent);
        bar.setColorAt(1, QColor(52, 140, 66));
        p.setPen(QPen(QColor(96, 100, 104), 1));
        p.setBrush(bar);
        p.drawRoundedRect(QRectF(0.5, 0.5, 99, 19), 4, 4);
    });
}

QPixmap TreeDrive()
{
    return Paint(16, 16, Qt::transparent, [](QPainter& p) {
        const QRectF box(1.5, 4.5, 13, 8);
        QLinearGradient face(box.topLeft(), box.bottomLeft());
        face.setColorAt(0, QColor(226, 228, 230));
        face.setColorAt(1, QColor(150, 154, 158));
        p.setPen(QPen(QColor(70, 72, 76), 1));
        p.setBrush(face);
        p.drawRoundedRect(box, 1.5, 1.5);
        p.setPen(QPen(QColor(90, 92, 96), 1));
        p.drawLine(QPointF(3.5, 9.5), QPointF(8.5, 9.5));
        p.setPen(QPen(QColor(20, 80, 30), 0.6));
        p.setBrush(QColor(60, 210, 80));
        p.drawEllipse(QPointF(11.5, 8.5), 1.4, 1.4);
    });
}

QPixmap TreePerson()
{
    return Paint(16, 16, Qt::transparent, [](QPainter& p) {
        p.setPen(QPen(QColor(0, 70, 70), 1));
        p.setBrush(kTeal);
        QPainterPath body;
        body.moveTo(2, 15.5);
        body.cubicTo(2, 10, 5, 9, 8, 9);
        body.cubicTo(11, 9, 14, 10, 14, 15.5);
        body.closeSubpath();
        p.drawPath(body);
        p.setBrush(QColor(40, 170, 170));
        p.drawEllipse(QPointF(8, 5), 3.2, 3.4);
    });
}

QPixmap TreeDisc()
{
    return Paint(16, 16, Qt::transparent, [](QPainter& p) {
        const QPointF c(8, 8);
        QConicalGradient shine(c, 30);
        shine.setColorAt(0.0, QColor(236, 238, 240));
        shine.setColorAt(0.2, QColor(170, 200, 220));
        shine.setColorAt(0.35, QColor(236, 236, 200));
        shine.setColorAt(0.5, QColor(180, 184, 188));
        shine.setColorAt(0.7, QColor(200, 230, 200));
        shine.setColorAt(0.85, QColor(230, 200, 220));
        shine.setColorAt(1.0, QColor(236, 238, 240));
        p.setPen(QPen(QColor(80, 82, 86), 1));
        p.setBrush(shine);
        p.drawEllipse(c, 6.8, 6.8);
        p.setBrush(QColor(150, 154, 158));
        p.drawEllipse(c, 2.6, 2.6);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, 1.2, 1.2);
    });
}

QPixmap TreeNote()
{
    return Paint(16, 16, Qt::transparent, [](QPainter& p) {
        DrawNote(p, QRectF(2, 1, 12, 14), kDeepAccent, QColor(16, 70, 28), 0.8);
    });
}

QPixmap SplashPicture()
{
    return Paint(327, 112, Qt::black, [](QPainter& p) {
        // The window shows the picture from (2, 2) on and lays "Version 2.1" over it at
        // (216, 78) in picture terms: that corner stays black.
        p.setPen(QPen(QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 150), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(4.5, 4.5, 318, 103), 6, 6);

        DrawNote(p, QRectF(16, 20, 40, 48), kAccent, kAccent, 0);

        QFont name("Arial");
        name.setPixelSize(44);
        name.setBold(true);
        p.setFont(name);
        p.setPen(kAccent);
        p.drawText(QPointF(66, 53), "Cantovia");

        // The lyric line: current words green, the coming ones teal.
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(18, 78, 92, 4), 2, 2);
        p.setBrush(kTeal);
        p.drawRoundedRect(QRectF(114, 78, 60, 4), 2, 2);
        p.drawRoundedRect(QRectF(18, 88, 70, 4), 2, 2);

        QFont tagline("Arial");
        tagline.setPixelSize(13);
        p.setFont(tagline);
        p.setPen(QColor(200, 204, 208));
        p.drawText(QPointF(68, 71), "lyrics in time with your music");
    });
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addPixmap(
            Paint(size, size, Qt::transparent, [&](QPainter& p) { DrawEmblem(p, size); }));
    return icon;
}

QPixmap ShowControlPanelButton()
{
    return Key(Qt::black, 23, [](QPainter& p) {
        // A small window with its title bar: the main window comes back.
        p.setPen(QPen(kAccent, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(5.5, 6.5, 12, 10), 1.5, 1.5);
        p.fillRect(QRectF(5.5, 6.5, 12, 3), kAccent);
    });
}

QPixmap RecordButtonGlyph(RecordGlyph which)
{
    return Paint(16, 16, Qt::transparent, [&](QPainter& p) {
        switch (which) {
            case RecordGlyph::Record: {
                QRadialGradient dot(QPointF(6.5, 6), 7);
                dot.setColorAt(0, QColor(255, 120, 110));
                dot.setColorAt(1, QColor(200, 24, 24));
                p.setPen(QPen(QColor(110, 10, 10), 1));
                p.setBrush(dot);
                p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
                break;
            }
            case RecordGlyph::Stop:
                p.setPen(QPen(QColor(16, 16, 16), 1));
                p.setBrush(kInk);
                p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1.2, 1.2);
                break;
            case RecordGlyph::Undo: {
                p.setPen(QPen(kDeepAccent, 2, Qt::SolidLine, Qt::FlatCap));
                p.setBrush(Qt::NoBrush);
                QPainterPath back;
                back.moveTo(5, 6);
                back.lineTo(9, 6);
                back.cubicTo(15, 6, 15, 14, 9, 14);
                back.lineTo(5, 14);
                p.drawPath(back);
                FillShape(p, Polygon({{1, 6}, {6, 1.5}, {6, 10.5}}), kDeepAccent);
                break;
            }
            case RecordGlyph::Open: {
                // A folder with a lyrics sheet sticking out of it.
                p.setPen(QPen(QColor(90, 90, 90), 0.8));
                p.setBrush(Qt::white);
                p.drawRect(QRectF(4.5, 2.5, 8, 8));
                p.setPen(QPen(kDeepAccent, 1));
                p.drawLine(QPointF(6, 5), QPointF(11, 5));
                p.drawLine(QPointF(6, 7), QPointF(10, 7));
                p.setPen(QPen(QColor(120, 84, 10), 1));
                p.setBrush(QColor(238, 196, 84));
                p.drawPolygon(Polygon(
                    {{1.5, 5.5}, {5.5, 5.5}, {7, 7.5}, {14.5, 7.5}, {14.5, 14.5}, {1.5, 14.5}}));
                break;
            }
            case RecordGlyph::Clear: {
                // An eraser lying on a line of text.
                p.setPen(QPen(kDeepAccent, 1.2));
                p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
                QTransform lean;
                lean.translate(8.5, 8);
                lean.rotate(-35);
                p.setTransform(lean);
                p.setPen(QPen(QColor(70, 40, 40), 1));
                p.setBrush(QColor(236, 140, 150));
                p.drawRoundedRect(QRectF(-6, -3, 12, 6), 1.2, 1.2);
                p.setBrush(QColor(90, 120, 200));
                p.drawRoundedRect(QRectF(-6, -3, 4.5, 6), 1.2, 1.2);
                break;
            }
            case RecordGlyph::Close:
                p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(4, 4), QPointF(12, 12));
                p.drawLine(QPointF(12, 4), QPointF(4, 12));
                break;
        }
    });
}

}  // namespace Artwork

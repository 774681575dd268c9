#include "player/lyricbanner.h"

#include "platform/ui/WindowScroll.h"
#include "player/Colors.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <cstring>

TBannerForm* BannerForm = nullptr;

namespace {

// A ticker label that draws its text once per caption into a picture and paints from that
// picture, so that a scroll step, which exposes a 2 px strip of it, shapes no text.
class TBannerLabel : public TLabel {
public:
    using TLabel::TLabel;

    // Copies the part of the line that lies in `area` (window coordinates, within the line)
    // from its picture into `image`; false where the line is not drawn from its picture.
    bool CopyInto(QImage& image, const QRect& area)
    {
        if (OverlapsAnotherLine() || devicePixelRatioF() != 1.0) return false;
        EnsurePicture();
        if (pixels_.format() != image.format())
            pixels_ = picture_.toImage().convertToFormat(image.format());
        const size_t bytes = static_cast<size_t>(area.width()) * 4;
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memcpy(image.scanLine(y) + area.left() * 4,
                        pixels_.constScanLine(y - this->y()) + (area.left() - x()) * 4, bytes);
        return true;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Overlapping lines show through each other as plain labels do: no picture then.
        if (OverlapsAnotherLine()) return TLabel::paintEvent(event);
        EnsurePicture();
        QPainter painter(this);
        for (const QRect& r : event->region())
            painter.drawPixmap(r, picture_,
                               QRectF(r.topLeft() * picture_.devicePixelRatio(),
                                      r.size() * picture_.devicePixelRatio()));
    }

private:
    void EnsurePicture()
    {
        if (pictureText_ != Caption() || picture_.size() != size() * devicePixelRatioF())
            DrawPicture();
    }

    // The text as the plain label draws it, over the window's colour behind it.
    void DrawPicture()
    {
        pictureText_ = Caption();
        pixels_ = QImage();
        const qreal ratio = devicePixelRatioF();
        picture_ = QPixmap(size() * ratio);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(parentWidget()->palette().color(QPalette::Window));
        QPainter painter(&picture_);
        painter.setFont(font());
        style()->drawItemText(&painter, rect(),
                              QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                              isEnabled(), text(), foregroundRole());
    }

    bool OverlapsAnotherLine() const
    {
        for (const QObject* sibling : parentWidget()->children()) {
            const auto* label = dynamic_cast<const TLabel*>(sibling);
            if (label && label != this && !label->Caption().empty() &&
                label->geometry().intersects(geometry()))
                return true;
        }
        return false;
    }

    std::string pictureText_;
    QPixmap picture_;
    QImage pixels_;  // the picture in the format of the window's image, for copying
};

}  // namespace

TBannerForm::TBannerForm() : TForm(TFormStyle::Frameless)
{
    setWindowTitle("Cantovia Ticker");
    SetColor(Colors::Black);
    // The program's default font underneath, as in the main window, so that a ticker label
    // and a lyrics-panel label showing the same line have the same font and width.
    setFont(DefaultFont());
    resize(800, 19);
    const int lefts[] = {800, 1024, 1024};
    TLabel** labels[] = {&Banner1, &Banner2, &Banner3};
    for (int i = 0; i < 3; ++i) {
        TLabel* label = new TBannerLabel(this, lefts[i], 0);
        label->SetFontSpec("Arial", 16, true);
        label->SetTextColor(Colors::SongGreen);
        label->SetBackground(QColor());
        ::SetHeight(label, 19);
        *labels[i] = label;
    }
    scroll_ = new TWindowScroll(this);
    scroll_->DrawStrip = [this](QImage& image, const QRect& strip) {
        return DrawStrip(image, strip);
    };
}

bool TBannerForm::DrawStrip(QImage& image, const QRect& strip)
{
    if (image.depth() != 32) return false;
    const QRgb background = palette().color(QPalette::Window).rgba();
    if (qAlpha(background) != 255) return false;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row + strip.left(), row + strip.right() + 1, background);
    }
    for (TLabel* label : {Banner1, Banner2, Banner3}) {
        const QRect part = label->geometry() & strip;
        if (label->Caption().empty() || part.isEmpty()) continue;
        if (!static_cast<TBannerLabel*>(label)->CopyInto(image, part)) return false;
    }
    return true;
}

TLabel* TBannerForm::Banner(int slot) const
{
    switch (slot) {
        case 1:
            return Banner1;
        case 2:
            return Banner2;
        case 3:
            return Banner3;
        default:
            return nullptr;
    }
}

void TBannerForm::ScrollLines(int dx)
{
    if (isVisible() && ShowsText(dx)) {
        scroll_->Scroll(dx);  // moves the children and the pixels, paints only what comes in
        return;
    }
    // Nothing to see before or after the step: the labels move and nothing is painted.
    for (TLabel* label : {Banner1, Banner2, Banner3}) ::SetLeft(label, label->x() + dx);
}

bool TBannerForm::ShowsText(int dx) const
{
    for (const TLabel* label : {Banner1, Banner2, Banner3}) {
        const QRect before = label->geometry();
        if (!label->Caption().empty() && (before | before.translated(dx, 0)).intersects(rect()))
            return true;
    }
    return false;
}

// The sizes that labels take for their texts are kept per font and text; they must stay the
// measured ones while the kept sizes turn over, as they do in a song of many thousand lines.
#include "platform/ui/Controls.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <cmath>

namespace {

TEST(LabelTextSizeTest, SizesStayTheMeasuredOnesWhileTheKeptOnesTurnOver)
{
    QFont font("Arial");
    font.setPixelSize(16);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    auto measured = [&](const QString& text) {
        return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text))),
                     static_cast<int>(std::ceil(metrics.height())));
    };
    const QString onScreen = "the line that stays on the screen";
    for (int i = 0; i < 20000; ++i) {
        const QString line = QString("line %1 of a long song").arg(i);
        ASSERT_EQ(TLabel::TextSize(font, line), measured(line)) << i;
        if (i % 997 == 0) ASSERT_EQ(TLabel::TextSize(font, onScreen), measured(onScreen)) << i;
    }
}

}  // namespace

#pragma once
// The program's colours and fonts.
#include <QColor>
#include <QFont>
#include <QString>

namespace Colors {
inline const QColor Black(0, 0, 0);
inline const QColor CaptionYellow(255, 255, 144);  // 9502719: captions, status text
inline const QColor SongGreen(146, 235, 146);      // 9628562: song texts, current lyric line
inline const QColor Teal(0, 128, 128);             // clTeal: the lines around the current one
inline const QColor HeaderRow(63, 81, 69);         // 4542783: the music list's header row
inline const QColor Backing(192, 192, 192);        // the grey backings of the control panel
inline const QColor MoneyGreen(192, 220, 192);     // clMoneyGreen: the ticker's colour key
}  // namespace Colors

// "MS Sans Serif" 11 px: the font of every component that sets none of its own.
inline QFont DefaultFont()
{
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

inline QFont ArialBold(int pixelSize)
{
    QFont font("Arial");
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

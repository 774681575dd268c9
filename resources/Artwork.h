#pragma once
// The program's artwork, drawn in code at the sizes the windows use: simple, clean and
// legible on black. Every function returns a fresh pixmap of exactly the size named.
#include <QIcon>
#include <QPixmap>

namespace Artwork {

// Frame strips of the control panel and the lyrics panel (black panels).
QPixmap FrameLeft(int height);             // 8 x height   (control panel: 8 x 110)
QPixmap FrameRight(int height);            // 9 x height   (control panel: 9 x 110)
QPixmap FrameTop(int width);               // width x 9    (1024 x 9)
QPixmap FrameBottom(int width);            // width x 9    (1024 x 9)
QPixmap BackingEndCap();                   // 17 x 31: the right end of the grey transport backing
QPixmap BackingStartCap();                 // 17 x 31: the left end of the right-hand grey backing

// The seven transport images, 24 x 24, drawn for the grey backing.
enum class Transport { Previous, Rewind, Play, Pause, Stop, FastForward, Next };
QPixmap TransportImage(Transport which);

QPixmap ScrambleOnImage();   // 24 x 24: shows that a click turns shuffle on (crossing arrows)
QPixmap ScrambleOffImage();  // 24 x 24: shows that a click turns shuffle off (straight arrow)

QPixmap VolumeTrack();  // 220 x 24: the slider's track (only the first 120 px are seen)
QPixmap VolumeThumb();  // 22 x 13

QPixmap ProgressEmpty();  // 100 x 20
QPixmap ProgressFull();   // 100 x 20 (shown from its left edge as far as the image is wide)

// Tree icons, 16 x 16, in the tree's image-list order.
QPixmap TreeDrive();      // 0: "All Files"
QPixmap TreePerson();     // 1: an artist
QPixmap TreeDisc();       // 2: an album
QPixmap TreeNote();       // 3: "Playlists" and the playlists

QPixmap SplashPicture();  // 327 x 112: the program's name on black, room at 214,76 for a label
QIcon ProgramIcon();      // 16, 32, 48 and 256 px

QPixmap ShowControlPanelButton();  // 23 x 23: brings the main window to the front

// Glyphs of the record panel's buttons, 16 x 16.
enum class RecordGlyph { Record, Stop, Undo, Open, Clear, Close };
QPixmap RecordButtonGlyph(RecordGlyph which);

}  // namespace Artwork

#pragma once
// The ranges that the values read from the settings file are brought into before they are
// used, so that no value of any key can overflow a computation, empty the window or ask for a
// window larger than every screen. A value inside its range is used exactly as read.
#include <vector>

constexpr int VolumeThumbMinLeft = 18;  // the volume slider's range: silence
constexpr int VolumeThumbMaxLeft = 80;  // the loudest value sent
constexpr int TreeMinWidth = 5;
// Wider than any column a screen can show in full; the header keeps the sums of six far from
// the integer limit.
constexpr int ColumnMaxWidth = 10000;
// The height kept free above the window's top for a title bar when a window is brought back.
constexpr int TitleBarRoom = 30;

struct TScreenArea {
    int left, top, width, height;
};

int BoundedThumbLeft(int left);
int BoundedColumnWidth(int width);
// The tree keeps at least TreeMinWidth and leaves listMinWidth of the splitter's room (the
// width its two panes share) to the music list.
int BoundedTreeWidth(int width, int splitterRoom, int listMinWidth);
// A window's width or height: at most that of the desktop (all monitors together); the
// window's own minimum size applies after this.
int BoundedWindowSize(int size, int desktopSize);

struct TWindowPlace {
    int left, top;
    friend bool operator==(const TWindowPlace&, const TWindowPlace&) = default;
};

// The place of a window of this size (its client area, the title bar TitleBarRoom above it):
// unchanged while any of it lies on one of the monitors; one wholly off every monitor is moved
// the least distance into the first monitor's work area (the primary), its title bar inside.
TWindowPlace ReachablePlace(TWindowPlace place, int width, int height,
                            const std::vector<TScreenArea>& monitors, const TScreenArea& workArea);

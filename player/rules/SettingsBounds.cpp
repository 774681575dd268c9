/*
 * Clamps sizes and positions statelessly. ReachablePlace tests the window, title bar included,
 * against the monitors with Overlaps and falls back to ClampInto when it touches none.
 */
#include "player/rules/SettingsBounds.h"

#include <algorithm>
#include <cstdint>

int BoundedThumbLeft(int left)
{
    return std::clamp(left, VolumeThumbMinLeft, VolumeThumbMaxLeft);
}

int BoundedColumnWidth(int width)
{
    return std::clamp(width, 0, ColumnMaxWidth);
}

int BoundedTreeWidth(int width, int splitterRoom, int listMinWidth)
{
    // std::clamp needs an upper bound no lower than its lower one, hence the inner max: room 100
    // less list minimum 120 gives -20, raised to 5.
    return std::clamp(width, TreeMinWidth, std::max(TreeMinWidth, splitterRoom - listMinWidth));
}

int BoundedWindowSize(int size, int desktopSize)
{
    return std::min(size, desktopSize);
}

namespace {
// Wide arithmetic: a place read from the file may lie at the ends of the integer range.
bool Overlaps(int64_t start, int64_t length, int64_t areaStart, int64_t areaLength)
{
    // Edges that merely touch do not overlap.
    return start < areaStart + areaLength && areaStart < start + length;
}

int ClampInto(int start, int length, int areaStart, int areaLength)
{
    // A window longer than the area gets last = areaStart, which keeps its left or top edge
    // inside; one 600 wide in 0..1920 starts at 1320 at most.
    const int64_t last = std::max<int64_t>(areaStart, int64_t{areaStart} + areaLength - length);
    return static_cast<int>(std::clamp<int64_t>(start, areaStart, last));
}
}  // namespace

TWindowPlace ReachablePlace(TWindowPlace place, int width, int height,
                            const std::vector<TScreenArea>& monitors, const TScreenArea& workArea)
{
    const int64_t top = int64_t{place.top} - TitleBarRoom;
    const int64_t fullHeight = int64_t{height} + TitleBarRoom;
    for (const auto& m : monitors)
        if (Overlaps(place.left, width, m.left, m.width) &&
            Overlaps(top, fullHeight, m.top, m.height))
            return place;
    return {
        ClampInto(place.left, width, workArea.left, workArea.width),
        ClampInto(place.top, height, workArea.top + TitleBarRoom, workArea.height - TitleBarRoom)};
}

#include "player/rules/SettingsBounds.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A primary monitor of 1024 x 768 with a task bar of 30 px at its foot, and a second one of
// 800 x 600 to its right, lower by 100 px.
const std::vector<TScreenArea> Monitors = {{0, 0, 1024, 768}, {1024, 100, 800, 600}};
const TScreenArea WorkArea = {0, 0, 1024, 738};

TEST(SettingsBounds, AWindowOnAnyMonitorKeepsItsPlace)
{
    const TWindowPlace kept[] = {
        {100, 100},        // inside the primary
        {0, 0},            // at its corner
        {-601, -351},      // one pixel of it on the primary
        {1023, 767},       // one pixel of it on the primary
        {1500, 650},       // on the second monitor only
        {-100, 767 + 30},  // only its title bar on the primary
    };
    for (const auto& place : kept)
        EXPECT_EQ(ReachablePlace(place, 602, 352, Monitors, WorkArea), place)
            << place.left << "," << place.top;
}

TEST(SettingsBounds, AWindowOffEveryMonitorComesBackWithItsTitleBar)
{
    const struct {
        TWindowPlace place;
        int width, height;
        TWindowPlace back;
    } cases[] = {
        {{-602, 100}, 602, 352, {0, 100}},                   // just off the left edge
        {{100, 768 + 30}, 602, 352, {100, 738 - 352}},       // just below the primary
        {{100, -352}, 602, 352, {100, TitleBarRoom}},        // above it, title bar and all
        {{1900, 50}, 602, 352, {1024 - 602, 50}},            // right of the second monitor
        {{1100, 740}, 602, 352, {1024 - 602, 738 - 352}},    // in the gap under the second one
        {{INT_MAX, INT_MAX}, 1024, 768, {0, TitleBarRoom}},  // taller than the work area
        {{INT_MIN, INT_MIN}, 553, 156, {0, TitleBarRoom}},
        {{INT_MAX - 10, INT_MIN}, 602, 352, {1024 - 602, TitleBarRoom}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReachablePlace(c.place, c.width, c.height, Monitors, WorkArea), c.back)
            << c.place.left << "," << c.place.top;
}

TEST(SettingsBounds, ValuesAtTheEndsOfTheRangeComeIntoRange)
{
    EXPECT_EQ(BoundedThumbLeft(INT_MIN), 18);
    EXPECT_EQ(BoundedThumbLeft(40), 40);
    EXPECT_EQ(BoundedThumbLeft(INT_MAX), 80);
    EXPECT_EQ(BoundedColumnWidth(INT_MIN), 0);
    EXPECT_EQ(BoundedColumnWidth(361), 361);
    EXPECT_EQ(BoundedColumnWidth(INT_MAX), ColumnMaxWidth);
    // Room of 592 px, the list keeping 70 px of it.
    EXPECT_EQ(BoundedTreeWidth(INT_MIN, 592, 70), 5);
    EXPECT_EQ(BoundedTreeWidth(200, 592, 70), 200);
    EXPECT_EQ(BoundedTreeWidth(INT_MAX, 592, 70), 522);
    EXPECT_EQ(BoundedTreeWidth(300, 40, 70), 5);  // no room at all: the tree's minimum holds
    EXPECT_EQ(BoundedWindowSize(100000, 768), 768);
}

}  // namespace

/*
 * Puts the pictures into one table of name, maker and expected size, then has a single test draw
 * each entry and check it. A picture passes when it is not null, measures exactly what the table
 * says and holds at least two different pixels; what it depicts is not checked. The table is kept
 * by hand, so a new function or enumerator is tested only once it is added. QPixmap needs a
 * QGuiApplication to exist before the test runs.
 */
#include "resources/Artwork.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>

namespace {

struct ArtworkCase {
    std::string name;
    // Stored as a call rather than a finished pixmap, so drawing happens inside the test loop;
    // plain functions and lambdas that supply an argument fit the same field.
    std::function<QPixmap()> make;
    QSize size;
};

// True when every pixel of the image has the colour of the first one.
bool IsOneFlatColour(const QImage& image)
{
    // Needs an image of at least one pixel, which the null check in the test ensures. QRgb
    // includes alpha, so a shape on a transparent ground counts as drawn, while a wholly
    // transparent picture does not.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return false;
    return true;
}

std::vector<ArtworkCase> AllArtwork()
{
    using namespace Artwork;
    std::vector<ArtworkCase> cases = {
        {"FrameLeft", [] { return FrameLeft(110); }, {8, 110}},
        {"FrameLeft lyrics panel", [] { return FrameLeft(90); }, {8, 90}},
        {"FrameRight", [] { return FrameRight(110); }, {9, 110}},
        {"FrameTop", [] { return FrameTop(1024); }, {1024, 9}},
        {"FrameBottom", [] { return FrameBottom(1024); }, {1024, 9}},
        {"BackingEndCap", BackingEndCap, {17, 31}},
        {"BackingStartCap", BackingStartCap, {17, 31}},
        {"ScrambleOnImage", ScrambleOnImage, {24, 24}},
        {"ScrambleOffImage", ScrambleOffImage, {24, 24}},
        {"VolumeTrack", VolumeTrack, {220, 24}},
        {"VolumeThumb", VolumeThumb, {22, 13}},
        {"ProgressEmpty", ProgressEmpty, {100, 20}},
        {"ProgressFull", ProgressFull, {100, 20}},
        {"TreeDrive", TreeDrive, {16, 16}},
        {"TreePerson", TreePerson, {16, 16}},
        {"TreeDisc", TreeDisc, {16, 16}},
        {"TreeNote", TreeNote, {16, 16}},
        {"SplashPicture", SplashPicture, {327, 112}},
        {"ShowControlPanelButton", ShowControlPanelButton, {23, 23}},
    };
    const std::pair<const char*, Transport> transports[] = {
        {"Previous", Transport::Previous}, {"Rewind", Transport::Rewind},
        {"Play", Transport::Play},         {"Pause", Transport::Pause},
        {"Stop", Transport::Stop},         {"FastForward", Transport::FastForward},
        {"Next", Transport::Next}};
    // The lambda must copy which: the array it comes from is gone by the time the maker is called.
    for (const auto& [name, which] : transports)
        cases.push_back({std::string("Transport ") + name,
                         [which] { return TransportImage(which); },
                         {24, 24}});
    const std::pair<const char*, RecordGlyph> glyphs[] = {
        {"Record", RecordGlyph::Record}, {"Stop", RecordGlyph::Stop},
        {"Undo", RecordGlyph::Undo},     {"Open", RecordGlyph::Open},
        {"Clear", RecordGlyph::Clear},   {"Close", RecordGlyph::Close}};
    // The prefix keeps the two Stop pictures apart in failure messages.
    for (const auto& [name, which] : glyphs)
        cases.push_back({std::string("Record glyph ") + name,
                         [which] { return RecordButtonGlyph(which); },
                         {16, 16}});
    // QIcon::pixmap may return a smaller picture than asked for but does not enlarge one, so an
    // icon holding nothing above 48 pixels would fail the 256 case on size.
    for (int side : {16, 32, 48, 256})
        cases.push_back({"ProgramIcon " + std::to_string(side),
                         [side] { return Artwork::ProgramIcon().pixmap(side, side); },
                         {side, side}});
    return cases;
}

TEST(Artwork, EveryPictureHasItsSizeAndIsDrawn)
{
    for (const auto& c : AllArtwork()) {
        const QPixmap pixmap = c.make();
        // Ends the whole test on a null pixmap, since the checks below need pixels; a wrong size
        // or a flat picture is reported and the loop goes on.
        ASSERT_FALSE(pixmap.isNull()) << c.name;
        EXPECT_EQ(pixmap.size(), c.size) << c.name;
        EXPECT_FALSE(IsOneFlatColour(pixmap.toImage())) << c.name;
    }
}

}  // namespace

// A held Fast Fwd or Rewind whose release is lost: a box that opens while the image is held
// takes the release, and that counts as the release (the seek ends, the look comes back).
#include "tests/playback/PlaybackFixture.h"

#include <filesystem>
#include <functional>

namespace {

// Notes what the transport looks like while each box is open.
class TBoxWatch : public TScriptedDialogs {
public:
    std::function<void()> during;

    void ShowMessage(const TBoxText& text) override
    {
        TScriptedDialogs::ShowMessage(text);
        if (during) during();
    }
};

using HeldSeekTest = PlaybackTest;

struct TSeekImage {
    const char* name;
    TImage* TMainForm::*image;
    TTimer* TMainForm::*timer;
};

TEST_F(HeldSeekTest, ABoxThatOpensWhileTheImageIsHeldEndsTheSeek)
{
    const TSeekImage images[] = {
        {"Fast Fwd", &TMainForm::FastFwdBtn, &TMainForm::FastFwdTimer},
        {"Rewind", &TMainForm::ReverseButton, &TMainForm::ReverseTimer},
    };
    auto watch = std::make_unique<TBoxWatch>();
    TBoxWatch* boxes = watch.get();
    const auto fixtureDialogs = SetDialogs(std::move(watch));  // the fixture puts its own back
    const auto files = FillNumbered(3);
    std::filesystem::remove(files[1]);  // the song after the first one is gone

    for (const TSeekImage& seek : images) {
        SCOPED_TRACE(seek.name);
        TImage* image = MainForm->*seek.image;
        TTimer* timer = MainForm->*seek.timer;
        const QRect look = image->geometry();
        StartRow(1);
        device->length = 2500;
        device->position = 2000;
        boxes->shown.clear();
        struct {
            bool timerOn = true;
            QRect look;
        } seen;
        boxes->during = [&] {
            seen.timerOn = timer->Enabled();
            seen.look = image->geometry();
        };

        image->Press();
        ASSERT_TRUE(timer->Enabled());
        ASSERT_NE(image->geometry(), look);
        // The song reaches its end while the image is held; the next row's file is missing.
        device->position = device->length;
        MainForm->Timer1->Tick();

        ASSERT_EQ(boxes->Texts(), std::vector<std::string>{"MP3 file does not exist?!"});
        EXPECT_FALSE(seen.timerOn) << "the seek ended before the box waited for its OK";
        EXPECT_EQ(seen.look, look) << "the image came back before the box opened";
        EXPECT_FALSE(image->Held());

        // After OK nothing runs on: no seek, no song end, no further box.
        for (int tick = 0; tick < 5; ++tick) {
            for (TTimer* t : {MainForm->Timer1, MainForm->FastFwdTimer, MainForm->ReverseTimer})
                if (t->Enabled()) t->Tick();
        }
        EXPECT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(CurrentRow(), 2);
        EXPECT_FALSE(timer->Enabled());

        // The release that may still come changes nothing: the look moved back once, and no
        // Play click starts the song.
        const std::string calls = device->CallText();
        image->Release();
        EXPECT_EQ(image->geometry(), look);
        EXPECT_EQ(device->CallText(), calls);
        EXPECT_EQ(boxes->Texts().size(), 1u);
    }
}

}  // namespace

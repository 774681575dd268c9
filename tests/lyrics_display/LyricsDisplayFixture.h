#pragma once
// The lyrics display over a started main window: lyrics loaded straight from a file, the fake
// player's position set by the test, and SongTimer ticked by hand.
#include "platform/ui/Application.h"
#include "player/Cantoviamain.h"
#include "player/FullScreen.h"
#include "player/lyricbanner.h"
#include "tests/support_ui/MainWindowFixture.h"

#include <string>
#include <vector>

class LyricsDisplayTest : public MainWindowTest {
protected:
    static constexpr int ScreenWidth = 1024;  // the fixture's screen
    static constexpr int ScreenHeight = 768;

    void Start(const std::vector<std::string>& lyrics)
    {
        CreateAndStart();
        Load(lyrics);
    }
    void Load(const std::vector<std::string>& lyrics)
    {
        MainForm->LoadLyrics(WriteLyrics("The Night Owls", "Blue Harbour", lyrics));
    }

    // The player's position: a song is open and has reached `ms`.
    void At(int ms)
    {
        device->open = true;
        device->position = ms;
    }

    // One tick of SongTimer, as the running timer would give it.
    void Tick()
    {
        if (MainForm->SongTimer->Enabled()) MainForm->SongTimer->Tick();
    }

    static TLabel* Banner(int slot) { return BannerForm->Banner(slot); }
    static int RightEdge(const TLabel* label) { return label->x() + label->width(); }

    // A ticker label with a text, placed so that its right edge lies at `rightEdge`.
    static void PlaceBanner(int slot, const std::string& text, int rightEdge)
    {
        Banner(slot)->SetCaption(text);
        SetLeft(Banner(slot), rightEdge - Banner(slot)->width());
    }
};

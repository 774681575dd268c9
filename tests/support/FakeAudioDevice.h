#pragma once
// An audio device for tests of the window logic: nothing plays and no time passes by itself.
// The test sets the position and the length, can make Open fail, and reads back the calls in
// order ("Open:/path", "Play", "Pause", "Stop", "Seek:3000", "Close", "Gain:0.352").
//
//   auto device = std::make_unique<FakeAudioDevice>();
//   FakeAudioDevice& fake = *device;
//   TMediaPlayer player(std::move(device));
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/MediaPlayer.h"

class FakeAudioDevice : public TAudioDevice {
public:
    // Set by the test.
    int64_t position = 0;  // reset to 0 by each Open, as a fresh song starts at its beginning
    int64_t length = 180000;
    bool failOpen = false;  // Open raises EMCIDeviceError with openError
    std::string openError = "Cannot play the file: it holds no MP3 audio.";

    // Read by the test.
    std::vector<std::string> calls;
    bool open = false;
    bool playing = false;
    double gain = 1.0;
    std::string fileName;

    void Open(const std::string& name) override
    {
        calls.push_back("Open:" + name);
        open = false;
        playing = false;
        if (failOpen) throw EMCIDeviceError(openError);
        open = true;
        fileName = name;
        position = 0;
    }
    void Close() override
    {
        calls.push_back("Close");
        open = false;
        playing = false;
    }
    bool IsOpen() const override { return open; }
    void Play() override
    {
        calls.push_back("Play");
        playing = position < length;  // at the end it stays at the end
    }
    void Pause() override
    {
        calls.push_back("Pause");
        playing = false;
    }
    void Stop() override
    {
        calls.push_back("Stop");
        playing = false;
    }
    bool IsPlaying() const override { return playing; }
    int64_t PositionMs() const override { return open ? position : 0; }
    void SeekMs(int64_t ms) override
    {
        calls.push_back("Seek:" + std::to_string(ms));
        position = std::clamp<int64_t>(ms, 0, length);
    }
    int64_t LengthMs() const override { return length; }
    void SetGain(double value) override
    {
        std::ostringstream text;
        text << "Gain:" << value;
        calls.push_back(text.str());
        gain = value;
    }

    // The song reaches its end: it stops there, as the real device does.
    void PlayToEnd()
    {
        position = length;
        playing = false;
    }
    // The calls since the last ClearCalls, joined by blanks.
    std::string CallText() const
    {
        std::string text;
        for (const std::string& call : calls) text += (text.empty() ? "" : " ") + call;
        return text;
    }
    void ClearCalls() { calls.clear(); }
};

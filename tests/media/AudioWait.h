#pragma once
// Waiting for the real audio device: its clock runs on SDL's audio thread in real time, so
// these tests poll a condition with a generous bound.
#include <chrono>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds bound = std::chrono::milliseconds(5000))
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Lets real time pass, to show that something does not change meanwhile.
inline void LetTimePass(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

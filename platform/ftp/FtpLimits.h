#pragma once
// The bounds of the FTP client, so that no server can hold the calling thread or fill its
// memory or disk. Times are in milliseconds (each at least 1 ms), sizes in bytes.
#include <cstddef>
#include <cstdint>
#include <string>

struct TFtpLimits {
    // Waits on one step: making one connection (control or data); one whole reply, or one
    // command the server does not take; a data connection that delivers nothing.
    int ConnectMs = 10000;
    int ReplyMs = 30000;
    // Whole operations, however steadily the server trickles: Connect with its login, each
    // List, each Get. A fetch of a normal file over a slow link (a 50 KB picture at 1 KB/s)
    // still ends well within GetMs.
    int LoginMs = 30000;
    int ListMs = 120000;
    int GetMs = 300000;
    // Every operation from Connect on together; 0 for no such bound.
    int SessionMs = 0;
    // One listing: its bytes and its names. A root folder of 100,000 artists fits.
    std::size_t ListBytes = std::size_t{8} << 20;
    std::size_t ListNames = 100000;
    // One fetched file, where the caller names no bound of its own.
    std::uint64_t FileBytes = std::uint64_t{64} << 20;
};

// "4 MiB", "16 KiB", "1000 bytes": a size limit as the user reads it in an error text.
std::string SizeLimitText(std::uint64_t bytes);

#pragma once
// The random generator of shuffle mode: one per run, seeded once from the clock at its first
// draw; every later pick draws on from it. Seeding anew at each pick would repeat the same first
// number for as long as the clock's reading maps to the same row.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>

class TShuffleRandom {
public:
    using TClock = std::function<int64_t()>;  // a reading in milliseconds

    // The time of day in milliseconds, the seed of a real run.
    static int64_t MillisecondsOfDay();

    explicit TShuffleRandom(TClock clock = MillisecondsOfDay) : clock_(std::move(clock)) {}

    // The next row of 1..rows: drawn uniformly, and drawn again while it is current, when rows
    // is 2 or more; row 1 when rows is 1.
    int NextRow(int current, int rows);

private:
    TClock clock_;
    std::optional<std::mt19937> random_;
};

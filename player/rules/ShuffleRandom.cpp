/*
 * Picks the next row for shuffle play, creating the generator at the first draw that has a choice
 * of rows.
 */
#include "player/rules/ShuffleRandom.h"

#include <chrono>

int64_t TShuffleRandom::MillisecondsOfDay()
{
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return now % (24LL * 60 * 60 * 1000);
}

int TShuffleRandom::NextRow(int current, int rows)
{
    if (rows < 2) return 1;
    if (!random_) random_.emplace(static_cast<std::mt19937::result_type>(clock_()));
    std::uniform_int_distribution<int> draw(1, rows);
    int next;
    // Ends because two or more rows always leave one that differs from current.
    do next = draw(*random_);
    while (next == current);
    return next;
}

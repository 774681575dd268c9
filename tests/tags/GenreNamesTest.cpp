/*
 * Checks the genre name table, first by pinning chosen names to their byte values, then by walking
 * all entries to see that each is non-empty, unpadded and unique.
 */
#include "tags/ID3v1.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(GenreNames, HoldsTheNamesAtTheirBytes)
{
    static_assert(GenreCount == 148);
    // Names are compared exactly, unusual spellings included, so correcting "Psychadelic" or
    // "Bebob" in the table fails here.
    const std::pair<int, const char*> spotChecks[] = {
        {0, "Blues"},
        {7, "Hip-Hop"},
        {14, "R&B"},
        {29, "Jazz+Funk"},
        {40, "AlternRock"},
        {60, "Top 40"},
        {62, "Pop/Funk"},
        {67, "Psychadelic"},
        {78, "Rock & Roll"},
        {79, "Hard Rock"},
        {80, "Folk"},
        {85, "Bebob"},
        {90, "Avantgarde"},
        {92, "Progessive Rock"},
        {93, "Psychedelic Rock"},
        {100, "Humour"},
        {123, "A capella"},
        {127, "Drum & Bass"},
        {132, "BritPop"},
        {133, "Worldbeat"},
        {134, "Polsk Punk"},
        {144, "Trash Metal"},
        {146, "JPop"},
        {147, "Synthpop"},
    };
    for (const auto& [index, name] : spotChecks) EXPECT_EQ(GenreNames[index], name) << index;
}

TEST(GenreNames, EveryEntryIsANamedDistinctGenre)
{
    std::set<std::string> seen;
    for (const auto& name : GenreNames) {
        EXPECT_FALSE(name.empty());
        // The explicit length 4 keeps the leading zero byte in the search set; without it the set
        // would be empty and match nothing.
        EXPECT_EQ(name.find_first_of(std::string("\0\t\r\n", 4)), std::string::npos) << name;
        EXPECT_NE(name.front(), ' ') << name;
        EXPECT_NE(name.back(), ' ') << name;
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
    }
}

}  // namespace

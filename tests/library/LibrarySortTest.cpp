/*
 * Pins down the order SortLibrary gives, including where songs with equal keys end up.
 * Hand-written examples run through both SortLibrary and the literal exchange sort, which must
 * agree with the listed files. Random libraries then compare the two sorts list by list. Both
 * sorts work in place and the place of equal keys depends on the starting order, so each must get
 * its own copy of the same unsorted library.
 */
#include "player/rules/Library.h"
#include "tests/library/LibraryFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using librarytest::ExchangeSortLiterally;
using librarytest::RandomLibrary;

namespace {

// Keeps the given order: the first entry becomes song 1.
TLibrary LibraryOf(const std::vector<TLibraryEntry>& entries)
{
    TLibrary library;
    ClearLibrary(library);
    for (const auto& entry : entries) AppendLibraryEntry(library, entry);
    return library;
}

// Files differ within each example, so they show the order even among songs with equal keys.
std::vector<std::string> FilesOf(const TLibrary& library)
{
    return {library.Files.begin() + 1, library.Files.end()};
}

// The ASSERT leaves just this function, so a caller that should stop has to ask HasFailure itself.
// The lists are compared whole, element 0 included.
void ExpectSameLibrary(const TLibrary& actual, const TLibrary& expected, const std::string& what)
{
    ASSERT_EQ(actual.SongCount, expected.SongCount) << what;
    EXPECT_EQ(actual.Artists, expected.Artists) << what;
    EXPECT_EQ(actual.Titles, expected.Titles) << what;
    EXPECT_EQ(actual.Albums, expected.Albums) << what;
    EXPECT_EQ(actual.Tracks, expected.Tracks) << what;
    EXPECT_EQ(actual.Files, expected.Files) << what;
    EXPECT_EQ(actual.HasLyrics, expected.HasLyrics) << what;
}

}  // namespace

TEST(LibrarySort, KeyIsUpperCasedArtistAlbumTrackTitleWithoutSeparators)
{
    // The artist's "The" counts in the sort key, and the byte 0xE9 stays as it is because
    // upper-casing covers A-Z alone.
    const TLibrary library = LibraryOf({{"The b\xe9", "t\xe9tle", "Alb", "  07", "f", ""}});
    EXPECT_EQ(LibrarySortKey(library, 1),
              "THE B\xe9"
              "ALB  07T\xe9TLE");
}

TEST(LibrarySort, ExamplesOfTheExchangeOrder)
{
    // With B1, B2, A the first pass leaves the equal B1 and B2 alone, then swaps B1 with A, which
    // gives A, B2, B1; a stable sort would give A, B1, B2. In the splitting case the keys begin
    // "ABC", "ABD" and "ABE", so artist A falls between the two albums of AB. The byte 0xC9 is 201
    // unsigned and sorts after Z at 90; as a signed char it would come first.
    struct {
        const char* name;
        std::vector<TLibraryEntry> entries;
        std::vector<std::string> files;
    } cases[] = {
        {"equal keys behind a smaller one are reversed",
         {{"B", "t", "x", "  01", "B1", ""},
          {"B", "t", "x", "  01", "B2", ""},
          {"A", "t", "x", "  01", "A", ""}},
         {"A", "B2", "B1"}},
        {"equal keys alone keep their order",
         {{"B", "t", "x", "  01", "B1", ""}, {"B", "t", "x", "  01", "B2", ""}},
         {"B1", "B2"}},
        {"no separators: artist A with album BD splits artist AB",
         {{"AB", "t", "E", "  01", "AB-E", ""},
          {"A", "t", "BD", "  01", "A-BD", ""},
          {"AB", "t", "C", "  01", "AB-C", ""}},
         {"AB-C", "A-BD", "AB-E"}},
        {"a prefix sorts first, bytes compare unsigned",
         {{"\xc9", "", "", "  00", "accent", ""},
          {"Z", "", "", "  00", "Z", ""},
          {"", "", "", "", "empty", ""}},
         {"empty", "Z", "accent"}},
        {"case is ignored for A-Z only",
         {{"b", "", "", "  00", "b", ""},
          {"A", "", "", "  00", "A", ""},
          {"\xe0", "", "", "  00", "a-grave", ""},
          {"a", "", "", "  00", "a", ""}},
         {"A", "a", "b", "a-grave"}},
        {"<unknown> after digits, before letters",
         {{"Abba", "", "<unknown>", "  00", "letter", ""},
          {"<unknown>", "<unknown>", "<unknown>", " ", "untagged", " "},
          {"9 Lives", "", "X", "  00", "digit", ""}},
         {"digit", "untagged", "letter"}},
    };
    for (const auto& c : cases) {
        TLibrary library = LibraryOf(c.entries);
        SortLibrary(library);
        EXPECT_EQ(FilesOf(library), c.files) << c.name;
        // Built anew from the case, since the library above is already sorted.
        TLibrary literal = LibraryOf(c.entries);
        ExchangeSortLiterally(literal);
        EXPECT_EQ(FilesOf(literal), c.files) << c.name << " (oracle)";
    }
}

TEST(LibrarySort, MovesAllSixTextsTogetherAndKeepsElementZero)
{
    TLibrary library =
        LibraryOf({{"B", "tb", "ab", "  02", "fb", "Yes"}, {"A", "ta", "aa", "  01", "fa", ""}});
    SortLibrary(library);
    EXPECT_EQ(library.SongCount, 2);
    for (auto* list : {&library.Artists, &library.Titles, &library.Albums, &library.Tracks,
                       &library.Files, &library.HasLyrics}) {
        // Two songs and element 0.
        ASSERT_EQ(list->size(), 3u);
        EXPECT_EQ((*list)[0], "");
    }
    // The song that came second is now first, and the checks on song 2 show that its title, mark
    // and track moved with it.
    EXPECT_EQ(LibraryEntryAt(library, 1).File, "fa");
    EXPECT_EQ(library.Titles[2], "tb");
    EXPECT_EQ(library.HasLyrics[2], "Yes");
    EXPECT_EQ(library.Tracks[2], "  02");
}

// The exchange sort is the oracle: the same result entry for entry on libraries full of
// equal keys and of artists that begin other artists' names, small to large, in random,
// ascending and descending scan orders.
TEST(LibrarySort, EqualsTheLiteralExchangeSortOnRandomLibraries)
{
    struct Run {
        int count, tries;
    };
    // The oracle compares each pair and builds both keys every time, so the tries drop as the
    // count grows: 3000 songs already take about 4.5 million comparisons.
    for (const Run run : {Run{0, 1}, Run{1, 1}, Run{2, 40}, Run{5, 300}, Run{12, 300}, Run{40, 200},
                          Run{300, 20}, Run{3000, 2}}) {
        for (int t = 0; t < run.tries; ++t) {
            // With fewer than 1000 tries a run, no two libraries share a seed, and the seed in a
            // failure message is enough to build the same library again.
            const unsigned seed = static_cast<unsigned>(run.count * 1000 + t);
            // Runs from 1 to 6. With 1, each text is the first of its list, so all keys are equal
            // and no song may move.
            const int variety = 1 + t % 6;
            TLibrary library = RandomLibrary(seed, run.count, variety);
            // Of every five tries three keep the random order, one starts ascending and one
            // descending.
            if (t % 5 == 3 || t % 5 == 4) {  // scan orders that are already (anti-)sorted
                TLibrary sorted = library;
                ExchangeSortLiterally(sorted);
                library = sorted;
                if (t % 5 == 4)
                    for (auto* list : {&library.Artists, &library.Titles, &library.Albums,
                                       &library.Tracks, &library.Files, &library.HasLyrics})
                        std::reverse(list->begin() + 1, list->end());
            }
            // The copy must be taken before either sort runs.
            TLibrary expected = library;
            ExchangeSortLiterally(expected);
            SortLibrary(library);
            ExpectSameLibrary(library, expected,
                              "count " + std::to_string(run.count) + " seed " +
                                  std::to_string(seed) + " variety " + std::to_string(variety));
            // Ends the test at the first library that differs, whose count, seed and variety are
            // in the message.
            if (HasFailure()) return;
        }
    }
}

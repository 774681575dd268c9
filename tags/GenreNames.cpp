/*
 * Supplies the lookup table that turns an ID3v1 genre byte into its display name, with the byte
 * itself as the index. The literals are first held as plain pointers, then copied into an array of
 * strings during static initialisation, so no static object in another source file may rely on the
 * table being filled. Position is the only link between byte and name, so inserting or sorting
 * entries would rename the genre of already tagged files. Bytes 148 to 255 have no entry, and a
 * cleared TID3v1 holds 255, so an index must be checked against GenreCount first.
 */
#include "tags/ID3v1.h"

#include <iterator>
#include <utility>

namespace {

// 0..79 the standard list, 80..147 its common extensions, spelled as tag editors have always
// shown them (typos included: a saved genre byte must keep showing the same name).
constexpr const char* Names[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal",
    // 10
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    // 20
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient",
    "Trip-Hop", "Vocal", "Jazz+Funk",
    // 30
    "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
    "Gospel", "Noise",
    // 40
    "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
    "Instrumental Rock", "Ethnic", "Gothic",
    // 50
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta",
    // 60
    "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave",
    "Psychadelic", "Rave", "Showtunes",
    // 70
    "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
    "Rock & Roll", "Hard Rock",
    // 80
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival",
    "Celtic", "Bluegrass",
    // 90
    "Avantgarde", "Gothic Rock", "Progessive Rock", "Psychedelic Rock", "Symphonic Rock",
    "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic",
    // 100
    "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass",
    "Primus", "Porn Groove",
    // 110
    "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad",
    "Rhythmic Soul", "Freestyle",
    // 120
    "Duet", "Punk Rock", "Drum Solo", "A capella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass",
    "Club-House", "Hardcore",
    // 130; 133 as the common extended list has it
    "Terror", "Indie", "BritPop", "Worldbeat", "Polsk Punk", "Beat", "Christian Gangsta Rap",
    "Heavy Metal", "Black Metal", "Crossover",
    // 140
    "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Trash Metal", "Anime", "JPop",
    "Synthpop"};
// Names takes its size from its literals, so a forgotten comma, which would join two names into
// one, lowers the count and stops the build here. Two swapped names would pass.
static_assert(std::size(Names) == GenreCount, "one name per genre byte 0..147");

template <size_t... I>
std::array<std::string, GenreCount> MakeTable(std::index_sequence<I...>)
{
    // Expands to std::string(Names[0]) through std::string(Names[147]), keeping each name at its
    // own index.
    return {std::string(Names[I])...};
}

}  // namespace

// Filled during static initialisation, before main creates any window.
const std::array<std::string, GenreCount> GenreNames =
    MakeTable(std::make_index_sequence<GenreCount>{});

// Tags written here must read the same in TagLib's ID3v1 reader, and tags TagLib writes must
// read the same here, in both layouts (TagLib writes track 0 as the zero bytes 125 and 126,
// which read as version 1.0).
#include "platform/core/AsciiText.h"
#include "tags/ID3v1.h"
#include "tests/support/TempFolder.h"
#include "tests/tags/TagFixtures.h"

#include <gtest/gtest.h>

#include <map>

#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>

using namespace tagtest;

namespace {

// Runs one table of tags through both ID3v1 implementations, once in each direction. For every
// case the first two tests start from fresh audio in a temporary folder, save through one library
// and read through the other. The results are compared with the case itself, so two errors that
// cancel out inside one library still show. The last test needs no file and compares the two genre
// name tables by index.
struct CrossCase {
    const char* name;
    std::string title, artist, album, year, comment;
    uint8_t track, genre;
};

// Texts TagLib can carry unchanged: Latin-1, no zero byte, no leading white space.
const CrossCase CrossCases[] = {
    {"1.0, full-width comment", "Title", "Artist", "Album", "1999",
     "a comment of thirty characters", 0, 17},
    {"1.0, short texts, no genre", "T", "A", "B", "2001", "c", 0, 255},
    {"1.1, track and 28-character comment", "Song of thirty characters ....", "Band", "Record",
     "1975", "twenty-eight characters long", 12, 0},
    {"1.1, Latin-1 bytes, genre past the table", "Caf\xe9 \xe0 la cr\xe8me", "Bj\xf6rk",
     "\xc9t\xe9", "1968", "\xa9 notes", 255, 200},
};

// Passing false asks TagLib for Latin-1 bytes. With true it would return UTF-8, and the one byte
// E9 in the cases would come back as the two bytes C3 A9.
std::string Latin1(const TagLib::String& text)
{
    return text.to8Bit(false);
}

TEST(TagLibCrossCheck, TagLibReadsWhatWeSave)
{
    TempFolder temp;
    for (const auto& c : CrossCases) {
        SCOPED_TRACE(c.name);
        const auto path = temp.WriteFile("song.mp3", Audio(4096));
        TID3v1 tag;
        tag.SetTitle(c.title);
        tag.SetArtist(c.artist);
        tag.SetAlbum(c.album);
        tag.SetYear(c.year);
        tag.SetComment(c.comment);
        tag.SetTrack(c.track);
        tag.SetGenreIndex(c.genre);
        ASSERT_TRUE(tag.SaveToFile(path));

        // Opened after the save has returned. The false skips the audio properties, because the
        // test looks at the tag alone.
        TagLib::MPEG::File file(path.c_str(), false);
        // Stops the test here, since the tag pointer fetched next may be null in a file without a
        // tag.
        ASSERT_TRUE(file.hasID3v1Tag());
        const TagLib::ID3v1::Tag* theirs = file.ID3v1Tag();
        EXPECT_EQ(Latin1(theirs->title()), c.title);
        EXPECT_EQ(Latin1(theirs->artist()), c.artist);
        EXPECT_EQ(Latin1(theirs->album()), c.album);
        // TagLib hands out the year as a number, so the case's text is converted before comparing.
        EXPECT_EQ(theirs->year(), static_cast<unsigned>(StrToInt(c.year)));
        EXPECT_EQ(Latin1(theirs->comment()), c.comment);
        EXPECT_EQ(theirs->track(), c.track);
        EXPECT_EQ(theirs->genreNumber(), c.genre);
    }
}

// The comment is expected cut to 28 bytes in every case, so the 30-character one comes back as "a
// comment of thirty characte".
TEST(TagLibCrossCheck, WeReadWhatTagLibSaves)
{
    TempFolder temp;
    for (const auto& c : CrossCases) {
        SCOPED_TRACE(c.name);
        const auto path = temp.WriteFile("song.mp3", Audio(4096));
        {
            // The inner block destroys TagLib's file object, and so closes the file, before the
            // result is read back.
            TagLib::MPEG::File file(path.c_str(), false);
            // The true creates the tag, which the plain audio does not have yet. The file object
            // keeps ownership of it.
            TagLib::ID3v1::Tag* theirs = file.ID3v1Tag(true);
            theirs->setTitle(TagLib::String(c.title, TagLib::String::Latin1));
            theirs->setArtist(TagLib::String(c.artist, TagLib::String::Latin1));
            theirs->setAlbum(TagLib::String(c.album, TagLib::String::Latin1));
            theirs->setYear(static_cast<unsigned>(StrToInt(c.year)));
            theirs->setComment(TagLib::String(c.comment, TagLib::String::Latin1));
            theirs->setTrack(c.track);
            theirs->setGenreNumber(c.genre);
            // Saves the ID3v1 tag alone and copies nothing between tag kinds, so the file grows by
            // one 128-byte block, from 4096 to 4224 bytes.
            ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v1, TagLib::File::StripNone,
                                  TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate));
        }
        ASSERT_EQ(TempFolder::ReadFile(path).size(), 4096u + 128u);
        TID3v1 ours;
        ASSERT_TRUE(ours.ReadFromFile(path));
        EXPECT_TRUE(ours.Exists());
        // Version() answers 2 for layout 1.1 and 1 for layout 1.0: track 12 gives 2, track 0 gives
        // 1.
        EXPECT_EQ(ours.Version(), c.track > 0 ? 2 : 1);
        EXPECT_EQ(ours.Title(), c.title);
        EXPECT_EQ(ours.Artist(), c.artist);
        EXPECT_EQ(ours.Album(), c.album);
        EXPECT_EQ(ours.Year(), c.year);
        // TagLib keeps the bytes 125 and 126 for the track even without one.
        EXPECT_EQ(ours.Comment(), c.comment.substr(0, 28));
        EXPECT_EQ(ours.Track(), c.track);
        EXPECT_EQ(ours.GenreIndex(), c.genre);
    }
}

TEST(TagLibCrossCheck, GenreNamesMatchTagLibsListButForTheClassicSpellings)
{
    // TagLib corrects the classic spellings that the player keeps; every other name agrees.
    const std::map<int, std::string> classic = {
        {29, "Jazz+Funk"},    {40, "AlternRock"}, {67, "Psychadelic"},     {81, "Folk-Rock"},
        {85, "Bebob"},        {90, "Avantgarde"}, {92, "Progessive Rock"}, {123, "A capella"},
        {125, "Dance Hall"},  {129, "Hardcore"},  {132, "BritPop"},
        {144, "Trash Metal"}, {146, "JPop"},
    };
    for (int i = 0; i < GenreCount; ++i) {
        const auto spelled = classic.find(i);
        // The listed spelling wins over TagLib's: index 29 must be "Jazz+Funk", while an index
        // missing from the map takes TagLib's name.
        const std::string expected =
            spelled != classic.end() ? spelled->second : Latin1(TagLib::ID3v1::genre(i));
        EXPECT_EQ(GenreNames[i], expected) << i;
    }
}

}  // namespace

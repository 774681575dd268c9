/*
 * Turns a file's tag, or the lack of one, into the texts the library stores and sorts by.
 */
#include "player/rules/LibraryEntry.h"

#include "platform/core/AsciiText.h"
#include "player/rules/LyricsFile.h"
#include "tags/ID3v1.h"

std::string NameOrUnknown(std::string_view tagText)
{
    std::string name = TrimControl(tagText);
    if (name.empty()) name = UnknownText;
    return name;
}

std::string TrackText(uint8_t track)
{
    // The zero keeps single digits in numeric order when sort keys are compared as text: 7 gives "
    // 07", which comes before "  12".
    return std::string(track < 10 ? "  0" : "  ") + std::to_string(track);
}

TLibraryEntry TaggedEntry(const TID3v1& tag, const std::string& file, const TLyricsFolder& lyrics)
{
    TLibraryEntry entry;
    entry.Artist = NameOrUnknown(tag.Artist());
    // Unlike artist and album, the title gets no "<unknown>" in its place and may stay empty.
    entry.Title = tag.Title();
    entry.Album = NameOrUnknown(tag.Album());
    entry.Track = TrackText(tag.Track());
    entry.File = file;
    // The lyrics name is made from the texts the entry shows ("<unknown>" for no artist).
    if (lyrics.Exists(entry.Artist, entry.Title)) entry.HasLyrics = HasLyricsMark;
    return entry;
}

TLibraryEntry UntaggedEntry(const std::string& file)
{
    const std::string unknown(UnknownText);
    return {unknown, unknown, unknown, " ", file, " "};
}

// Reads any bytes as a lyrics file and every line as a lyrics line; names files from them.
#include "platform/core/Exceptions.h"
#include "player/rules/LyricsFile.h"
#include "tests/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile(data, size, ".lyr");
    try {
        for (const auto& line : ReadLyricsFile(path)) {
            if (IsTimedLine(line)) (void)LyricStamp(line);
            (void)LyricText(line).size();
            (void)LyricsFileName("/tmp", line, line);
            (void)ArtistKey(line);
        }
    } catch (const EInOutError&) {
    }
    std::remove(path.c_str());
    return 0;
}

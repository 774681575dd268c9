// Reads any bytes as a settings file, writes what was found and reads it back unchanged.
#include "platform/core/Exceptions.h"
#include "player/rules/SettingsFile.h"
#include "tests/fuzz/FuzzFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile(data, size, ".ini");
    try {
        const TSettingsFound found = ReadSettingsFile(path);
        TSettingsValues values;
        // A line break or Ctrl-Z inside the path would cut its line short on reading back, so such
        // a path is left out and the default stays.
        if (found.MusicPath && found.MusicPath->find_first_of("\r\n\x1a") == std::string::npos)
            values.MusicPath = *found.MusicPath;
        if (found.Height) values.Height = *found.Height;
        if (found.Scramble) values.Scramble = *found.Scramble;
        WriteSettingsFile(path, values);
        const TSettingsFound back = ReadSettingsFile(path);
        // An optional without a value differs from every value, so a key lost in writing aborts
        // just as a changed one does.
        if (back.MusicPath != values.MusicPath || back.Height != values.Height) std::abort();
    } catch (const EInOutError&) {
    }
    std::remove(path.c_str());
    return 0;
}

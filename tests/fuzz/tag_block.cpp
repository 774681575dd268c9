// Reads any bytes as an audio file's tag, and saves and removes a tag on a copy of them.
#include "tags/ID3v1.h"
#include "tests/fuzz/FuzzFile.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile(data, size, ".mp3");
    TID3v1 tag;
    if (tag.ReadFromFile(path)) {
        (void)tag.Title().size();
        if (tag.Exists()) tag.SetComment(tag.Comment() + "x");
        tag.SaveToFile(path);
        TID3v1 again;
        again.ReadFromFile(path);
        tag.RemoveFromFile(path);
    }
    if (size >= 128) {
        TID3v1Record block;
        std::memcpy(block.Bytes.data(), data, 128);
        (void)DetectTagVersion(block);
    }
    std::remove(path.c_str());
    return 0;
}

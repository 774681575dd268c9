// Reads any bytes as an MP3 file whose info frame may give its length.
#include "platform/media/Mp3InfoFrame.h"
#include "tests/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile(data, size, ".mp3");
    (void)ConfirmedInfoFrameCount(path);
    std::remove(path.c_str());
    return 0;
}

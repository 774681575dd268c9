#pragma once
// Writes fuzz input to a file of this process's own, for the routines that read files.
#include <cstdio>
#include <string>
#include <unistd.h>

inline std::string WriteFuzzFile(const uint8_t* data, size_t size, const char* suffix)
{
    const std::string path = "/tmp/cantovia-fuzz-" + std::to_string(::getpid()) + suffix;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

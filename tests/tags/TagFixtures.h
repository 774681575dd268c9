#pragma once
// Fixture bytes for the tag tests: audio-like filler, hand-built tag blocks, and probes of the
// process's open files and of file modes.
#include <cstddef>
#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace tagtest {

// Filler that never spells "TAG" anywhere.
inline std::string Audio(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(0x80 + i % 64);
    return bytes;
}

// A block: "TAG" and zero bytes, with the given bytes laid over it at their offsets.
struct BlockBuilder {
    std::string bytes = std::string("TAG") + std::string(125, '\0');

    BlockBuilder& Put(size_t at, const std::string& field)
    {
        bytes.replace(at, field.size(), field);
        return *this;
    }
    BlockBuilder& Byte(size_t at, unsigned char value)
    {
        bytes[at] = static_cast<char>(value);
        return *this;
    }
    BlockBuilder& Marker(const std::string& marker) { return Put(0, marker); }
};

inline std::string Bytes(const char* text, size_t size)
{
    return std::string(text, size);
}

inline size_t OpenFileCount()
{
    size_t count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd");
         it != std::filesystem::directory_iterator(); ++it)
        ++count;
    return count;
}

inline mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

}  // namespace tagtest

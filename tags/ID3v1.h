#pragma once
// The ID3v1 tag: the last 128 bytes of an audio file. No Qt. No routine throws to its caller:
// every failed file operation is a false result.
#include <array>
#include <cstdint>
#include <string>

struct TID3v1Record {
    std::array<uint8_t, 128> Bytes;
};

bool ReadTagBlock(const std::string& fileName, TID3v1Record& block);
bool TruncateTagBlock(const std::string& fileName);
bool AppendTagBlock(const std::string& fileName, TID3v1Record block);
int DetectTagVersion(const TID3v1Record& block);  // 1 or 2

class TID3v1 {
public:
    TID3v1();  // cleared
    void Clear();
    bool Exists() const;
    uint8_t Version() const;  // 1 = "1.0", 2 = "1.1"
    const std::string& Title() const;
    const std::string& Artist() const;
    const std::string& Album() const;
    const std::string& Year() const;
    const std::string& Comment() const;
    uint8_t Track() const;
    uint8_t GenreIndex() const;
    void SetTitle(const std::string&);
    void SetArtist(const std::string&);
    void SetAlbum(const std::string&);
    void SetYear(const std::string&);
    void SetComment(const std::string&);
    void SetTrack(uint8_t);
    void SetGenreIndex(uint8_t);
    bool ReadFromFile(const std::string& fileName);
    bool RemoveFromFile(const std::string& fileName);
    bool SaveToFile(const std::string& fileName);

private:
    bool exists_ = false;
    uint8_t version_ = 1;
    std::string title_, artist_, album_, year_, comment_;
    uint8_t track_ = 0;
    uint8_t genre_ = 255;
};

constexpr int GenreCount = 148;
extern const std::array<std::string, GenreCount> GenreNames;  // filled before any window exists

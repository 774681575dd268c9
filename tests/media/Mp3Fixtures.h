#pragma once
// MP3 files for the audio tests, made at test time: a tone written as 16-bit PCM WAV here,
// encoded by lame.
#include <cstdint>
#include <string>

struct TToneSpec {
    int rate = 44100;
    int channels = 2;
    double seconds = 2.0;
    std::string lameOptions = "-b 128";  // e.g. "-V 4", "-t -b 128" (no header frame)
};

// The number of PCM frames the tone of `spec` holds.
int64_t ToneFrames(const TToneSpec& spec);

// Writes the tone as a WAV file.
void WriteToneWav(const std::string& path, const TToneSpec& spec);

// Writes the tone as WAV beside `mp3Path` and encodes it there; raises std::runtime_error when
// lame fails.
void MakeToneMp3(const std::string& mp3Path, const TToneSpec& spec);

// The bytes of `path`, and writing bytes to a file (raise std::runtime_error on failure).
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// An ID3v2.3 tag of about `size` bytes (one padding-filled comment frame).
std::string Id3v2Tag(size_t size);

// How many file descriptors the process holds open.
int OpenFileDescriptors();

/*
 * Builds the audio files that the decoder tests read. A tone is computed sample by sample, laid
 * out in memory as a WAV, written to disk and handed to the external lame command, which must be
 * on the PATH. The byte helpers let a test cut or wrap the resulting MP3, and a synthetic ID3v2
 * tag serves as the wrapping.
 */
#include "tests/media/Mp3Fixtures.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {
// Lowest byte first, as WAV wants it: 0x0102 in 2 bytes gives 02, 01. `bytes` may be at most 4,
// the width of `value`.
void PutLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}
}  // namespace

int64_t ToneFrames(const TToneSpec& spec)
{
    // Rounds, so a product that lands just under a whole number doesn't lose a frame.
    return static_cast<int64_t>(std::llround(spec.rate * spec.seconds));
}

void WriteToneWav(const std::string& path, const TToneSpec& spec)
{
    const int64_t frames = ToneFrames(spec);
    const uint32_t dataBytes = static_cast<uint32_t>(frames * spec.channels * 2);
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
    PutLe(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);
    PutLe(wav, spec.channels, 2);
    PutLe(wav, spec.rate, 4);
    PutLe(wav, spec.rate * spec.channels * 2, 4);
    PutLe(wav, spec.channels * 2, 2);
    PutLe(wav, 16, 2);
    wav += "data";
    PutLe(wav, dataBytes, 4);
    wav.reserve(wav.size() + dataBytes);
    for (int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / spec.rate;
        // Two partials and a slow swell, so a VBR encoder has something to vary.
        const double v = 0.35 * std::sin(2 * M_PI * 440 * t) +
                         0.2 * std::sin(2 * M_PI * 1330 * t) * (0.5 + 0.5 * std::sin(2 * M_PI * t));
        // The second channel is the first one inverted, so swapped or merged channels would show.
        // The peak is at most 0.35 + 0.2 = 0.55, which keeps the product inside 16 bits.
        for (int c = 0; c < spec.channels; ++c)
            PutLe(
                wav,
                static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767 * (c ? -1 : 1)))),
                2);
    }
    WriteBytes(path, wav);
}

void MakeToneMp3(const std::string& mp3Path, const TToneSpec& spec)
{
    const std::string wavPath = mp3Path + ".wav";
    WriteToneWav(wavPath, spec);
    const std::string command =
        "lame --quiet " + spec.lameOptions + " " + Quoted(wavPath) + " " + Quoted(mp3Path);
    if (std::system(command.c_str()) != 0) throw std::runtime_error("lame failed: " + command);
    std::filesystem::remove(wavPath);
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    // An empty file sets the fail bit on `bytes` alone, and str() still returns an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string Id3v2Tag(size_t size)
{
    // Takes off the tag header and the frame header, 10 bytes each. `size` must be at least 25,
    // since 5 bytes of the body are fixed; less would wrap around.
    const size_t frameBody = size - 10 - 10;
    std::string frame = "COMM";
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.push_back(static_cast<char>((frameBody >> shift) & 0xFF));
    frame += std::string(2, '\0');
    frame += std::string("\0eng\0", 5);
    frame += std::string(frameBody - 5, 'x');
    std::string tag = "ID3";
    tag += std::string("\x03\x00\x00", 3);
    const size_t tagBody = frame.size();
    // Seven bits a byte, unlike the frame size above: a body of 3145718 becomes 01 3F 7F 76.
    for (int shift = 21; shift >= 0; shift -= 7)  // sync-safe size
        tag.push_back(static_cast<char>((tagBody >> shift) & 0x7F));
    return tag + frame;
}

int OpenFileDescriptors()
{
    int count = 0;
    // The iterator's own open directory is counted too, so compare two results rather than
    // trusting one as absolute.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

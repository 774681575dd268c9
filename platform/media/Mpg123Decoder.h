#pragma once
// One MP3 file decoded by libmpg123 into interleaved stereo float frames at the file's own
// rate (mono is doubled). It streams: a few frames are in memory whatever the song's length.
// The length is exact: it is the frame count of the file's info frame where the file bears
// that count out (a few kilobytes read), else the whole file is scanned when it opens; the
// encoder's gapless header, where there is one, leaves out its padding. Both give the same
// length. Seeks are sample-exact.
// Not thread-safe: the device calls it under its audio lock or on the audio thread.
#include <cstdint>
#include <memory>
#include <string>

struct mpg123_handle_struct;
class TBufferedFile;

// How the decoder finds the length: from the info frame where the file confirms it, or always
// by scanning every frame.
enum class TLengthSource { InfoFrameWhereConfirmed, Scan };

class TMpg123Decoder {
public:
    static constexpr int kChannels = 2;

    // Raises EMCIDeviceError with a clear message when the file cannot be opened or holds no
    // MP3 audio.
    explicit TMpg123Decoder(const std::string& fileName,
                            TLengthSource lengthSource = TLengthSource::InfoFrameWhereConfirmed);
    ~TMpg123Decoder();
    TMpg123Decoder(const TMpg123Decoder&) = delete;
    TMpg123Decoder& operator=(const TMpg123Decoder&) = delete;

    int64_t Rate() const { return rate_; }
    int64_t LengthFrames() const { return lengthFrames_; }
    // Whether the length came from the info frame (no scan).
    bool LengthFromInfoFrame() const { return lengthFromInfoFrame_; }

    // Decodes up to `frames` frames into `out` (kChannels floats each) and returns how many it
    // wrote; fewer means the song's data ended here (its end, or a file that can no longer be
    // read).
    int64_t Read(float* out, int64_t frames);
    // The next Read starts at `frame` (0..LengthFrames); false when the file cannot be read
    // there any more.
    bool Seek(int64_t frame);

private:
    struct THandleDeleter {
        void operator()(mpg123_handle_struct* handle) const;
    };

    std::unique_ptr<TBufferedFile> file_;  // outlives the handle that reads it
    std::unique_ptr<mpg123_handle_struct, THandleDeleter> handle_;
    int64_t rate_ = 0;
    int64_t lengthFrames_ = 0;
    bool lengthFromInfoFrame_ = false;
};

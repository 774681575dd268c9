#include "platform/media/Mpg123Decoder.h"

#include <mpg123.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "platform/core/Exceptions.h"
#include "platform/media/BufferedFile.h"
#include "platform/media/Mp3InfoFrame.h"

namespace {
// Frames decoded and thrown away before a seek target, so the bit reservoir and the filter
// banks hold what a decode from the start would: the first frames after a seek are exact.
// Layer III reaches back at most 511 bytes, six frames at the lowest bit rates.
constexpr long kPrerollFrames = 8;
// A read that makes no progress this many times in a row is treated as the end of the data.
constexpr int kMaxIdleReads = 16;

[[noreturn]] void RaiseCannotPlay(const std::string& fileName, const std::string& reason)
{
    throw EMCIDeviceError("Cannot play \"" + fileName + "\": " + reason + ".");
}

mpg123_ssize_t ReadFile(void* file, void* destination, size_t count)
{
    return static_cast<TBufferedFile*>(file)->Read(destination, count);
}

off_t SeekFile(void* file, off_t offset, int whence)
{
    return static_cast<TBufferedFile*>(file)->Seek(offset, whence);
}

std::string ReasonNoAudio(const std::string& fileName)
{
    struct stat info {};
    if (stat(fileName.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return "it is a folder";
        if (info.st_size == 0) return "the file is empty";
    }
    return "the file holds no MP3 audio";
}
}  // namespace

void TMpg123Decoder::THandleDeleter::operator()(mpg123_handle_struct* handle) const
{
    mpg123_close(handle);
    mpg123_delete(handle);
}

TMpg123Decoder::TMpg123Decoder(const std::string& fileName, TLengthSource lengthSource)
{
    int error = MPG123_OK;
    handle_.reset(mpg123_new(nullptr, &error));
    if (!handle_)
        RaiseCannotPlay(fileName, std::string("the decoder failed to start (") +
                                      mpg123_plain_strerror(error) + ")");
    mpg123_handle* mh = handle_.get();
    // Quiet: the decoder never writes to the terminal. No Frankenstein streams: one format
    // from start to end, and decoding stops where the encoder's header says the song ends.
    mpg123_param(mh, MPG123_FLAGS,
                 MPG123_QUIET | MPG123_GAPLESS | MPG123_SEEKBUFFER | MPG123_SKIP_ID3V2 |
                     MPG123_NO_FRANKENSTEIN,
                 0.0);
    mpg123_param(mh, MPG123_PREFRAMES, kPrerollFrames, 0.0);
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(mh, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);

    file_ = std::make_unique<TBufferedFile>(fileName);
    if (mpg123_replace_reader_handle(mh, &ReadFile, &SeekFile, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh, file_.get()) != MPG123_OK)
        RaiseCannotPlay(fileName, mpg123_strerror(mh));
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
        RaiseCannotPlay(fileName, ReasonNoAudio(fileName));
    // Fix the output format, so no later frame can change it.
    mpg123_format_none(mh);
    mpg123_format(mh, rate, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    // Where the file bears out its info frame's count and the decoder read the same frame
    // (the counts agree), a scan would find those frames and give this very length.
    const std::optional<int64_t> stated =
        lengthSource == TLengthSource::Scan ? std::nullopt : ConfirmedInfoFrameCount(fileName);
    lengthFromInfoFrame_ = stated && mpg123_framelength(mh) == *stated;
    if (!lengthFromInfoFrame_ && mpg123_scan(mh) != MPG123_OK)
        RaiseCannotPlay(fileName, "the file cannot be read");
    const off_t length = mpg123_length(mh);
    if (length <= 0) RaiseCannotPlay(fileName, ReasonNoAudio(fileName));
    rate_ = rate;
    lengthFrames_ = length;
}

TMpg123Decoder::~TMpg123Decoder() = default;

int64_t TMpg123Decoder::Read(float* out, int64_t frames)
{
    constexpr size_t kFrameBytes = sizeof(float) * kChannels;
    int64_t written = 0;
    int idleReads = 0;
    while (written < frames) {
        size_t done = 0;
        const int result =
            mpg123_read(handle_.get(), reinterpret_cast<unsigned char*>(out + written * kChannels),
                        static_cast<size_t>(frames - written) * kFrameBytes, &done);
        written += static_cast<int64_t>(done / kFrameBytes);
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle_.get(), &rate, &channels, &encoding);
            if (rate != rate_ || channels != kChannels || encoding != MPG123_ENC_FLOAT_32) break;
        } else if (result != MPG123_OK) {
            break;  // the end of the song, or data that can no longer be read
        }
        idleReads = done == 0 ? idleReads + 1 : 0;
        if (idleReads >= kMaxIdleReads) break;
    }
    return written;
}

bool TMpg123Decoder::Seek(int64_t frame)
{
    frame = std::clamp<int64_t>(frame, 0, lengthFrames_);
    return mpg123_seek(handle_.get(), static_cast<off_t>(frame), SEEK_SET) >= 0;
}

#pragma once
// The frame count that an MP3 file's info frame (the Xing/Info frame encoders put first,
// often with a LAME extension) states, read from a few kilobytes at the two ends of the
// file. No Qt; any thread.
#include <cstdint>
#include <optional>
#include <string>

// The number of audio frames after the info frame, or nothing when the file does not bear
// the count out and only a scan of every frame can tell its length. The count is taken
// only when: the stream's first frame (after any ID3v2 tag) is a Layer III frame with a
// Xing or Info header that states both frames and bytes; the LAME extension's checksum
// holds where there is one; the stated bytes end exactly where the file's audio ends
// (before an ID3v1 tag); the average frame size is one the stream's frames can have; and a
// frame of the stream's kind ends exactly there. A file that cannot be read gives nothing.
std::optional<int64_t> ConfirmedInfoFrameCount(const std::string& fileName);

#pragma once
// One message between the program and its movie decoder process (platform/Movie.cpp and
// platform/moviedecoder/): numbers and byte strings packed in order and read back in the same
// order, sent over a stream socket as their length and then their bytes. The reader trusts
// nothing: reading past the end, or a string longer than what is left, marks the message bad
// and yields zeros and empty strings. A message's buffer grows as its bytes arrive, never from
// its length word alone, and a side that waits does so against a deadline.

#include "platform/MoviePixels.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// What the program asks of its decoder: each request's first number.
enum MovieRequest : int64_t {
    kMovieOpen = 1,   // path -> ok, then the clip's id and figures, or the error
    kMovieFrame,      // clip -> ok, then the frame (its pixels last)
    kMovieRewind,     // clip -> ok
    kMovieAudio,      // clip, rate, channels, bits -> ok (the track starts over in that format)
    kMovieClose,      // clip -> no answer
    kMovieAudioPiece, // clip -> ok, then the next piece of PCM (ok 0: the track's end)
};

class MovieMessage {
public:
    // No deadline.
    static constexpr int kForever = -1;

    // Room for a message of about `size` bytes (a sender that knows what it will put).
    void Reserve(size_t size) { bytes_.reserve(size); }
    void PutInt(int64_t value);
    void PutBytes(const void *data, size_t size);
    void PutString(const std::string &text) { PutBytes(text.data(), text.size()); }

    int64_t GetInt();
    // A number that must lie in [low, high]; outside it the message is bad.
    int64_t GetInt(int64_t low, int64_t high);
    void GetBytes(std::vector<uint8_t> &out);
    std::string GetString();
    // The last byte string, which must end the message, copied into `out` (whose room is used
    // again); the message is empty after it but keeps its buffer for the next one.
    void TakeLastBytes(std::vector<uint8_t> &out);
    // The same for a frame's pixels, which take the message's buffer itself rather than a copy;
    // the message is empty after it, without a buffer.
    void TakeLastBytes(MoviePixels &out);
    // The buffer, handed on to another message so that a stream of large answers reuses the
    // same few buffers rather than map fresh pages for each.
    MovieBytes ReleaseBuffer();
    void AdoptBuffer(MovieBytes buffer);
    // Nothing read so far ran past the end or out of range.
    bool IsGood() const { return good_; }
    size_t Size() const { return bytes_.size(); }

    // The whole message within `timeoutMs` (kForever: however long it takes); false when the
    // other side has gone or does not take it in time (LastError says which).
    bool Send(int socket, int timeoutMs = kForever) const;
    // As Send after PutBytes(data, size), without copying those bytes into the message.
    bool SendWithLastBytes(int socket, const void *data, size_t size,
                           int timeoutMs = kForever) const;
    // The next message, replacing this one, within `timeoutMs`; false when the other side has
    // gone, sent more than `maxBytes`, or did not finish in time (LastError says which).
    bool Receive(int socket, size_t maxBytes, int timeoutMs = kForever);
    // Why the last Send or Receive failed.
    const std::string &LastError() const { return error_; }

private:
    const uint8_t *Take(size_t size);

    MovieBytes bytes_;
    size_t read_ = 0;
    bool good_ = true;
    mutable std::string error_;
};

} // namespace platform

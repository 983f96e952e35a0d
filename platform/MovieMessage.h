#pragma once
// One message between the program and its movie decoder process (platform/Movie.cpp and
// platform/moviedecoder/): numbers and byte strings packed in order and read back in the same
// order, sent over a stream socket as their length and then their bytes. The reader trusts
// nothing: reading past the end, or a string longer than what is left, marks the message bad
// and yields zeros and empty strings.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What the program asks of its decoder: each request's first number.
enum MovieRequest : int64_t {
    kMovieOpen = 1, // path -> ok, then the clip's id and figures, or the error
    kMovieFrame,    // clip -> ok, then the frame
    kMovieRewind,   // clip -> ok
    kMovieAudio,    // clip, rate, channels, bits -> the PCM bytes
    kMovieClose,    // clip -> no answer
};

class MovieMessage {
public:
    void PutInt(int64_t value);
    void PutBytes(const void *data, size_t size);
    void PutString(const std::string &text) { PutBytes(text.data(), text.size()); }

    int64_t GetInt();
    // A number that must lie in [low, high]; outside it the message is bad.
    int64_t GetInt(int64_t low, int64_t high);
    void GetBytes(std::vector<uint8_t> &out);
    std::string GetString();
    // Nothing read so far ran past the end or out of range.
    bool IsGood() const { return good_; }

    // The whole message; false when the other side has gone.
    bool Send(int socket) const;
    // The next message, replacing this one; false when the other side has gone or sent more
    // than `maxBytes`.
    bool Receive(int socket, size_t maxBytes);

private:
    const uint8_t *Take(size_t size);

    std::vector<uint8_t> bytes_;
    size_t read_ = 0;
    bool good_ = true;
};

} // namespace platform

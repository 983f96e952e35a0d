/*
 * Packs numbers and byte runs into one growing buffer, moves it over a stream socket, and unpacks
 * it at the other end. On the wire a message is an eight-byte length, which does not count itself,
 * followed by that many bytes of body; a byte run inside the body has its own length word. Reading
 * advances `read_` through `bytes_`, and the first read that fails clears `good_`, which stays
 * false until the next Receive. Sending and receiving try the socket first and poll only when it
 * is full or empty, with one deadline for the whole message.
 */
#include "platform/MovieMessage.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Numbers go little-endian, eight bytes each.
void Store(uint64_t value, uint8_t *bytes) {
    // Shifting instead of copying memory keeps the layout the same on any host: 258 becomes 2, 1
    // and six zeros.
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint64_t Load(const uint8_t *bytes) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        // The cast must come before the shift, since a byte promoted to int cannot be shifted by
        // 32 or more.
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    }
    return value;
}

using Clock = std::chrono::steady_clock;

// The milliseconds left until `deadline` for poll (-1: no deadline), 0 once it has passed.
int Remaining(bool bounded, Clock::time_point deadline) {
    if (!bounded) {
        return -1;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A deadline already past gives a negative difference, which poll would take as "wait for
    // ever"; the clamp turns it into 0. The upper limit keeps the value within poll's int.
    return static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

// Waits until the socket can take or give bytes; false with `error` when the deadline passed.
bool WaitFor(int socket, short events, bool bounded, Clock::time_point deadline,
             std::string &error) {
    while (true) {
        pollfd ready{socket, events, 0};
        const int count = poll(&ready, 1, Remaining(bounded, deadline));
        // An error or hang-up on the socket also counts as ready; the caller's next send or recv
        // then finds out which it was.
        if (count > 0) {
            return true;
        }
        if (count == 0) {
            error = "no answer in time";
            return false;
        }
        // After a signal the loop asks Remaining again, so interruptions do not stretch the
        // deadline.
        if (errno != EINTR) {
            error = std::strerror(errno);
            return false;
        }
    }
}

// Sends every byte of `parts` (which it advances), trying first and waiting only when the
// socket is full.
bool SendAll(int socket, iovec *parts, size_t count, bool bounded, Clock::time_point deadline,
             std::string &error) {
    while (count > 0) {
        // Empty parts are skipped, because a send of nothing returns 0 and would be read below as
        // a lost peer.
        if (parts->iov_len == 0) {
            ++parts;
            --count;
            continue;
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = count;
        // MSG_NOSIGNAL: a peer that died must not take this process down with SIGPIPE.
        const ssize_t sent = sendmsg(socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(socket, POLLOUT, bounded, deadline, error)) {
                return false;
            }
            continue;
        }
        if (sent <= 0) {
            error = "the other side has gone";
            return false;
        }
        // The socket may take only part of what was offered. With parts of 8 and 100 bytes and 50
        // sent, the first is passed over and the second moves on by 42, leaving 58 for the next
        // round.
        auto left = static_cast<size_t>(sent);
        while (count > 0 && left >= parts->iov_len) {
            left -= parts->iov_len;
            ++parts;
            --count;
        }
        if (count > 0) {
            parts->iov_base = static_cast<uint8_t *>(parts->iov_base) + left;
            parts->iov_len -= left;
        }
    }
    return true;
}

// Reads up to `size` bytes that have arrived (at least one); the count, or -1 with `error`.
ssize_t ReceiveSome(int socket, uint8_t *data, size_t size, bool bounded,
                    Clock::time_point deadline, std::string &error) {
    while (true) {
        // What has arrived is taken at once; only an empty socket is waited on.
        const ssize_t got = recv(socket, data, size, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(socket, POLLIN, bounded, deadline, error)) {
                return -1;
            }
            continue;
        }
        // Zero from recv means the peer closed the stream, so callers must ask for at least one
        // byte or an empty request would look the same.
        if (got <= 0) {
            error = "the other side has gone";
            return -1;
        }
        return got;
    }
}

} // namespace

void MovieMessage::PutInt(int64_t value) {
    uint8_t bytes[8];
    Store(static_cast<uint64_t>(value), bytes);
    bytes_.insert(bytes_.end(), bytes, bytes + 8);
}

void MovieMessage::PutBytes(const void *data, size_t size) {
    PutInt(static_cast<int64_t>(size));
    const auto *from = static_cast<const uint8_t *>(data);
    bytes_.insert(bytes_.end(), from, from + size);
}

const uint8_t *MovieMessage::Take(size_t size) {
    // Subtracting from the buffer's size, which `read_` does not exceed, avoids the overflow that
    // `read_ + size` could have with a huge length. The pointer returned is good only until the
    // buffer changes.
    if (!good_ || size > bytes_.size() - read_) {
        good_ = false;
        return nullptr;
    }
    const uint8_t *at = bytes_.data() + read_;
    read_ += size;
    return at;
}

int64_t MovieMessage::GetInt() {
    const uint8_t *at = Take(8);
    // The 0 of a failed read looks like a real 0; only IsGood tells them apart.
    return at != nullptr ? static_cast<int64_t>(Load(at)) : 0;
}

int64_t MovieMessage::GetInt(int64_t low, int64_t high) {
    const int64_t value = GetInt();
    if (value < low || value > high) {
        good_ = false;
        // The answer is 0 even when `low` is above it, so a result outside the range is possible
        // once the message has gone bad.
        return 0;
    }
    return value;
}

void MovieMessage::GetBytes(std::vector<uint8_t> &out) {
    // The range keeps out negative lengths before the cast. It is only a loose upper bound; Take
    // compares the length with what is really left.
    const int64_t size = GetInt(0, static_cast<int64_t>(bytes_.size()));
    const uint8_t *at = Take(static_cast<size_t>(size));
    if (at == nullptr) {
        out.clear();
        return;
    }
    out.assign(at, at + size);
}

std::string MovieMessage::GetString() {
    const int64_t size = GetInt(0, static_cast<int64_t>(bytes_.size()));
    const uint8_t *at = Take(static_cast<size_t>(size));
    return at != nullptr
               ? std::string(reinterpret_cast<const char *>(at), static_cast<size_t>(size))
               : std::string();
}

void MovieMessage::TakeLastBytes(std::vector<uint8_t> &out) {
    const int64_t size = GetInt(0, static_cast<int64_t>(bytes_.size()));
    // The run must end exactly where the message does: both a short tail and stray bytes after it
    // are refused.
    if (!good_ || static_cast<size_t>(size) != bytes_.size() - read_) {
        good_ = false;
        out.clear();
        return;
    }
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(read_), bytes_.end());
    bytes_.clear();
    read_ = 0;
}

void MovieMessage::TakeLastBytes(MoviePixels &out) {
    const int64_t size = GetInt(0, static_cast<int64_t>(bytes_.size()));
    if (!good_ || static_cast<size_t>(size) != bytes_.size() - read_) {
        good_ = false;
        out.clear();
        return;
    }
    // Hands over the whole buffer with the offset at which the pixels start, instead of copying
    // them out. The message is left with a fresh, empty buffer.
    out.Adopt(std::exchange(bytes_, MovieBytes()), read_);
    read_ = 0;
}

MovieBytes MovieMessage::ReleaseBuffer() {
    MovieBytes buffer = std::move(bytes_);
    bytes_.clear();
    read_ = 0;
    return buffer;
}

void MovieMessage::AdoptBuffer(MovieBytes buffer) {
    bytes_ = std::move(buffer);
    // Only the storage is wanted, not its old contents: a Receive that fits in the kept capacity
    // needs no growth.
    bytes_.clear();
    read_ = 0;
}

bool MovieMessage::Send(int socket, int timeoutMs) const {
    error_.clear();
    const bool bounded = timeoutMs >= 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t length[8];
    Store(bytes_.size(), length);
    // The length word and body go out in one gathered send without being joined first. The
    // const_cast is there because iovec has no const form; sendmsg only reads the bytes.
    iovec parts[] = {{length, sizeof length},
                     {const_cast<uint8_t *>(bytes_.data()), bytes_.size()}};
    return SendAll(socket, parts, 2, bounded, deadline, error_);
}

bool MovieMessage::SendWithLastBytes(int socket, const void *data, size_t size,
                                     int timeoutMs) const {
    error_.clear();
    const bool bounded = timeoutMs >= 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t length[8];
    // The total counts the tail's own eight-byte length word, so the receiver sees the same layout
    // as after PutBytes and can read the tail with TakeLastBytes. A body of 40 bytes with a tail
    // of 1000 announces 1048.
    Store(bytes_.size() + 8 + size, length);
    uint8_t tailLength[8];
    Store(size, tailLength);
    iovec parts[] = {{length, sizeof length},
                     {const_cast<uint8_t *>(bytes_.data()), bytes_.size()},
                     {tailLength, sizeof tailLength},
                     {const_cast<void *>(data), size}};
    return SendAll(socket, parts, 4, bounded, deadline, error_);
}

bool MovieMessage::Receive(int socket, size_t maxBytes, int timeoutMs) {
    bytes_.clear();
    read_ = 0;
    good_ = true;
    error_.clear();
    const bool bounded = timeoutMs >= 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t length[8];
    size_t have = 0;
    // Even the eight bytes of the length may arrive in pieces, so they are gathered before being
    // decoded.
    while (have < sizeof length) {
        const ssize_t got =
            ReceiveSome(socket, length + have, sizeof length - have, bounded, deadline, error_);
        if (got < 0) {
            return false;
        }
        have += static_cast<size_t>(got);
    }
    const uint64_t size = Load(length);
    // Refused before any of the body is read. Those bytes stay in the socket, where another
    // Receive would take them for a length word, so the connection cannot be carried on after
    // this.
    if (size > maxBytes) {
        error_ = "sent a message of " + std::to_string(size) + " bytes, over its limit of " +
                 std::to_string(maxBytes);
        return false;
    }
    // The buffer grows with what has arrived (at least a step, at most what the socket holds),
    // never ahead of it on the length word's say-so.
    constexpr size_t kStep = size_t{64} << 10;
    while (bytes_.size() < size) {
        const size_t at = bytes_.size();
        // A buffer used before may already hold the whole message: no growth, no asking.
        int waiting = 0;
        if (bytes_.capacity() < size && (ioctl(socket, FIONREAD, &waiting) != 0 || waiting < 0)) {
            waiting = 0;
        }
        // For a 200000-byte message, a new buffer and 10000 bytes waiting, the first request is
        // 65536. If 10000 arrive, the next request needs room for 75536, and doubling raises the
        // capacity to 131072.
        const size_t want =
            bytes_.capacity() >= size
                ? static_cast<size_t>(size) - at
                : std::min<size_t>(std::max<size_t>(kStep, static_cast<size_t>(waiting)),
                                   static_cast<size_t>(size) - at);
        if (bytes_.capacity() < at + want) {
            bytes_.reserve(std::min<size_t>(static_cast<size_t>(size),
                                            std::max(at + want, bytes_.capacity() * 2)));
        }
        // Grown to give recv room, then cut back to what came, so that the size is again the count
        // of bytes received, on which the loop depends.
        bytes_.resize(at + want);
        const ssize_t got =
            ReceiveSome(socket, bytes_.data() + at, want, bounded, deadline, error_);
        if (got < 0) {
            // Drops the partial body so that no later read can take it for a message.
            bytes_.clear();
            return false;
        }
        bytes_.resize(at + static_cast<size_t>(got));
    }
    return true;
}

} // namespace platform

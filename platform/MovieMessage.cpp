#include "platform/MovieMessage.h"

#include <sys/socket.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Numbers go little-endian, eight bytes each.
void Store(uint64_t value, uint8_t *bytes) {
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint64_t Load(const uint8_t *bytes) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    }
    return value;
}

bool SendAll(int socket, const uint8_t *data, size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL: a decoder that died must not take the program down with SIGPIPE.
        const ssize_t sent = send(socket, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool ReceiveAll(int socket, uint8_t *data, size_t size) {
    while (size > 0) {
        const ssize_t got = recv(socket, data, size, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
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
    return at != nullptr ? static_cast<int64_t>(Load(at)) : 0;
}

int64_t MovieMessage::GetInt(int64_t low, int64_t high) {
    const int64_t value = GetInt();
    if (value < low || value > high) {
        good_ = false;
        return 0;
    }
    return value;
}

void MovieMessage::GetBytes(std::vector<uint8_t> &out) {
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

bool MovieMessage::Send(int socket) const {
    uint8_t length[8];
    Store(bytes_.size(), length);
    return SendAll(socket, length, sizeof length) && SendAll(socket, bytes_.data(), bytes_.size());
}

bool MovieMessage::Receive(int socket, size_t maxBytes) {
    bytes_.clear();
    read_ = 0;
    good_ = true;
    uint8_t length[8];
    if (!ReceiveAll(socket, length, sizeof length)) {
        return false;
    }
    const uint64_t size = Load(length);
    if (size > maxBytes) {
        return false;
    }
    bytes_.resize(static_cast<size_t>(size));
    return ReceiveAll(socket, bytes_.data(), bytes_.size());
}

} // namespace platform

#pragma once
// A movie frame's pixels and the buffers they travel in between the program and its movie
// decoder (platform/Movie.h, platform/MovieMessage.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Hands out storage for bytes without zeroing it first: a buffer is filled from the socket or by
// its writer right after it grows.
template <typename T> struct UninitAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UninitAllocator<U>; };
    UninitAllocator() = default;
    template <typename U> UninitAllocator(const UninitAllocator<U> &) {}
    template <typename U> void construct(U *) {}
    template <typename U, typename... Args> void construct(U *at, Args &&...args) {
        ::new (static_cast<void *>(at)) U(std::forward<Args>(args)...);
    }
};
using MovieBytes = std::vector<uint8_t, UninitAllocator<uint8_t>>;

// A frame's pixels: the end of the buffer its answer came in, from `offset` on, so that a frame
// of many megabytes is handed over without copying it; the buffer goes back for the next answer
// when the frame is read over.
class MoviePixels {
public:
    uint8_t *data() { return bytes_.data() + offset_; }
    const uint8_t *data() const { return bytes_.data() + offset_; }
    size_t size() const { return bytes_.size() - offset_; }
    bool empty() const { return size() == 0; }
    const uint8_t *begin() const { return data(); }
    const uint8_t *end() const { return data() + size(); }
    uint8_t &operator[](size_t i) { return data()[i]; }
    const uint8_t &operator[](size_t i) const { return data()[i]; }
    void clear() {
        bytes_.clear();
        offset_ = 0;
    }
    // Room for `size` pixel bytes, their values left as they were.
    void resize(size_t size) { bytes_.resize(offset_ + size); }
    // Takes `bytes`, whose pixels start at `offset`.
    void Adopt(MovieBytes bytes, size_t offset) {
        bytes_ = std::move(bytes);
        offset_ = std::min(offset, bytes_.size());
    }
    // Hands the buffer on (for reuse); the pixels are empty after it.
    MovieBytes Release() {
        offset_ = 0;
        return std::exchange(bytes_, MovieBytes());
    }
    friend bool operator==(const MoviePixels &a, const MoviePixels &b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    MovieBytes bytes_;
    size_t offset_ = 0;
};

} // namespace platform

#pragma once
// XHandleArray: a growable array of plain values (pointers, integers, rectangles) whose elements
// live in one memory block held through an XPointerHandle.
//
// The block always holds count + spare elements; elements past count mean nothing. Growth goes
// by whole steps: the step is fixed by the caller, or automatic (-1): count / 8 clamped to
// 4..128. After a resize the array never keeps more than one step of spare room, and removal
// from a pointer array first cuts a spare of more than two steps down to one.
//
// Element addresses are valid only until the next operation that may reallocate (an insertion
// beyond the spare room, Resize, SetSize, RemoveAt): the elements then move to a new block.
// ElementAt does not check its index; the operations that move elements do, and throw
// XRangeException for an index or count outside the array.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "framework/core/XException.h"
#include "framework/core/XPointerHandle.h"

template <class T> class XHandleArray {
    static_assert(std::is_trivially_copyable_v<T>, "the elements are moved as plain bytes");

public:
    // Empty, with an automatic step and room for one step (4) of elements.
    XHandleArray() { Allocate(0, GrowStep()); }
    // n elements and the given step; the n elements hold zeros until the caller stores them.
    XHandleArray(int32_t n, int32_t step) : step_(step) {
        RequireCount(n);
        Allocate(n, GrowStepFor(n));
    }
    XHandleArray(const XHandleArray &other) : step_(other.step_) {
        Allocate(other.count_, GrowStepFor(other.count_));
        Copy(data_, other.data_, other.count_);
    }
    XHandleArray &operator=(const XHandleArray &other) {
        if (data_ == other.data_) {
            return *this; // the same array, or two without any block
        }
        // The new block is made before anything changes, so a failure leaves the array as it
        // was.
        auto handle = NewBlock(int64_t{other.count_} + spare_);
        Copy(static_cast<T *>(handle->GetData()), other.data_, other.count_);
        Adopt(std::move(handle), other.count_, spare_);
        return *this;
    }
    virtual ~XHandleArray() = default;

    int32_t GetCount() const { return count_; }
    // Further elements the block can take beyond the count.
    int32_t GetSpare() const { return spare_; }
    // The address of element i; no bounds check.
    T *ElementAt(int32_t i) { return data_ + i; }
    const T *ElementAt(int32_t i) const { return data_ + i; }

    // Appends the value; answers its index.
    int32_t Add(const T &value) {
        const int32_t index = count_;
        InsertAt(count_, value, 1);
        return index;
    }

    // n copies of the value before the index (0 <= index <= count).
    void InsertAt(int32_t index, const T &value, int32_t n = 1) {
        if (index < 0 || index > count_ || n < 0) {
            throw XRangeException("An insertion outside the array was asked for.");
        }
        const T copy = value; // the value may live in this array's block
        if (spare_ < n) {
            Reallocate(count_, std::max(GrowStep(), n));
        }
        if (index < count_) {
            std::memmove(static_cast<void *>(data_ + index + n), data_ + index,
                         static_cast<size_t>(count_ - index) * sizeof(T));
        }
        std::fill_n(data_ + index, n, copy);
        count_ += n;
        spare_ -= n;
    }

    // Sets the count to n: new elements are zero; the block is cut back to one step of spare
    // room, or grown to n plus one step.
    void Resize(int32_t n) {
        RequireCount(n);
        if (int64_t{count_} + spare_ >= n) {
            if (n < count_) {
                spare_ += count_ - n;
            } else {
                Zero(data_ + count_, n - count_);
                spare_ -= n - count_;
            }
            count_ = n;
        }
        const int32_t step = GrowStep();
        if (spare_ > step || count_ != n) {
            Reallocate(n, step);
        }
    }

    void SetSize(int32_t n, int32_t step) {
        step_ = step;
        Resize(n);
    }

    // The growth step: the fixed step, or count / 8 clamped to 4..128.
    int32_t GrowStep() const { return GrowStepFor(count_); }

    // Moves the elements into a new block of n + spare elements: the first min(n, count) are
    // kept and any further ones are zero.
    void Reallocate(int32_t n, int32_t spare) {
        RequireCount(n);
        RequireCount(spare);
        if (count_ == n && spare_ == spare) {
            return;
        }
        auto handle = NewBlock(int64_t{n} + spare);
        T *data = static_cast<T *>(handle->GetData());
        Copy(data, data_, std::min(n, count_));
        if (n > count_) {
            Zero(data + count_, n - count_);
        }
        Adopt(std::move(handle), n, spare);
    }

protected:
    // Takes n elements out at the index, first cutting a spare of more than two steps to one.
    void RemoveElements(int32_t index, int32_t n) {
        if (index < 0 || n < 0 || int64_t{index} + n > count_) {
            throw XRangeException("A removal outside the array was asked for.");
        }
        if (spare_ > 2 * GrowStep()) {
            Resize(count_);
        }
        if (count_ - index - n > 0) {
            std::memmove(static_cast<void *>(data_ + index), data_ + index + n,
                         static_cast<size_t>(count_ - index - n) * sizeof(T));
        }
        spare_ += n;
        count_ -= n;
    }

private:
    int32_t GrowStepFor(int32_t count) const {
        return step_ >= 0 ? step_ : std::clamp(count / 8, 4, 128);
    }

    static void RequireCount(int32_t n) {
        if (n < 0) {
            throw XRangeException("An array cannot hold a negative number of elements.");
        }
    }

    static std::unique_ptr<XPointerHandle> NewBlock(int64_t elements) {
        const int64_t bytes = elements * static_cast<int64_t>(sizeof(T));
        if (bytes > INT32_MAX) {
            throw CMemoryException("An array of this many elements does not fit in memory.");
        }
        return std::make_unique<XPointerHandle>(static_cast<int32_t>(bytes), false);
    }

    static void Copy(T *to, const T *from, int32_t n) {
        if (n > 0) {
            std::memcpy(static_cast<void *>(to), from, static_cast<size_t>(n) * sizeof(T));
        }
    }
    static void Zero(T *to, int32_t n) {
        if (n > 0) {
            std::memset(static_cast<void *>(to), 0, static_cast<size_t>(n) * sizeof(T));
        }
    }

    void Allocate(int32_t count, int32_t spare) {
        Adopt(NewBlock(int64_t{count} + spare), count, spare);
        Zero(data_, count);
    }
    void Adopt(std::unique_ptr<XPointerHandle> handle, int32_t count, int32_t spare) {
        handle_ = std::move(handle);
        data_ = static_cast<T *>(handle_->GetData());
        count_ = count;
        spare_ = spare;
    }

    std::unique_ptr<XPointerHandle> handle_;
    T *data_ = nullptr;
    int32_t count_ = 0;
    int32_t spare_ = 0;
    int32_t step_ = -1;
};

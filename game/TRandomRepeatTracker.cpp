/*
 * Draws avoid early repeats through a bit mask of the items already handed out (mode 1) or the
 * index of the last choice (other modes). Both choosing methods update the same used_ and last_,
 * so calls to either continue one history. Weighted draws go through DrawAmong, where a predicate
 * says which items may be taken.
 */
#include "game/TRandomRepeatTracker.h"

#include "framework/core/Random.h"

#include <algorithm>

namespace {

// A uniform draw in 0 .. n - 1 for n >= 1, also for sums of weights beyond 31 bits.
uint64_t DrawBelow(uint64_t n) {
    if (n <= 0x7FFFFFFFu) {
        return static_cast<uint64_t>(Random(static_cast<int32_t>(n)));
    }
    // A sum this large does not fit Random's signed argument, so two draws are joined and the
    // remainder keeps the result below n.
    const uint64_t wide =
        static_cast<uint64_t>(RandomNext()) << 31 | static_cast<uint64_t>(RandomNext());
    return wide % n;
}

uint32_t WeightOf(const XHandleArray<uint32_t> &weights, int32_t item) {
    return item < weights.GetCount() ? *weights.ElementAt(item) : 0u;
}

// Draws among the items `take` accepts, in index order, by their weights; as if each weighed 1
// when their weights sum to 0. The caller makes sure at least one item is accepted.
template <class Take>
int32_t DrawAmong(const XHandleArray<uint32_t> &weights, int32_t count, Take take) {
    uint64_t sum = 0;
    int32_t candidates = 0;
    int32_t lastCandidate = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (take(i)) {
            sum += WeightOf(weights, i);
            ++candidates;
            lastCandidate = i;
        }
    }
    const bool even = sum == 0;
    // Counting from 1 keeps items of weight 0 out while the sum is above 0. Weights 2, 0, 3 sum to
    // 5: targets 1 and 2 give item 0, targets 3 to 5 give item 2.
    const uint64_t target = DrawBelow(even ? static_cast<uint64_t>(candidates) : sum) + 1;
    uint64_t running = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (take(i)) {
            running += even ? 1u : WeightOf(weights, i);
            if (running >= target) {
                return i;
            }
        }
    }
    return lastCandidate;
}

} // namespace

int32_t WeightedChoice(const XHandleArray<uint32_t> &weights) {
    if (weights.GetCount() == 0) {
        // This 0 is not a valid index, so a caller with an empty array must not use it as one.
        return 0;
    }
    return DrawAmong(weights, weights.GetCount(), [](int32_t) { return true; });
}

TRandomRepeatTracker::TRandomRepeatTracker(int32_t count, int32_t mode)
    : mode_(mode), count_(std::clamp(count, 0, kMaxItems)) {}

int32_t TRandomRepeatTracker::ChooseUnweighted() {
    int32_t choice = 0;
    if (count_ == 0) {
        choice = 0;
    } else if (mode_ == 1) {
        int32_t free = 0;
        for (int32_t i = 0; i < count_; ++i) {
            free += IsUsed(i) ? 0 : 1;
        }
        if (free == 0) {
            // The cycle is over. The new one draws from all items, so its first may equal the last
            // of the old one.
            used_ = 0;
            choice = Random(count_);
        } else {
            int32_t r = free > 1 ? Random(free) : 0;
            for (int32_t i = 0; i < count_; ++i) {
                // r drops only at free items: with items 0 and 2 of 4 used, r = 0 gives item 1 and
                // r = 1 gives item 3.
                if (!IsUsed(i) && r-- == 0) {
                    choice = i;
                    break;
                }
            }
        }
        used_ |= 1u << choice;
    } else if (last_ < 0 || count_ == 1) {
        choice = count_ == 1 ? 0 : Random(count_);
    } else {
        // Uniform over the items other than the last choice, without redrawing.
        choice = Random(count_ - 1);
        // With 4 items and last choice 1, the draws 0, 1, 2 become 0, 2, 3.
        if (choice >= last_) {
            ++choice;
        }
    }
    last_ = choice;
    return choice;
}

int32_t TRandomRepeatTracker::Choose(const XHandleArray<uint32_t> &weights) {
    int32_t choice = 0;
    if (count_ == 0) {
        choice = 0;
    } else if (mode_ == 1) {
        int32_t free = 0;
        int32_t onlyFree = 0;
        for (int32_t i = 0; i < count_; ++i) {
            if (!IsUsed(i)) {
                ++free;
                onlyFree = i;
            }
        }
        if (free == 0) {
            used_ = 0;
            choice = DrawAmong(weights, count_, [](int32_t) { return true; });
        } else if (free == 1) {
            // The last free item is taken whatever its weight, even 0, so the cycle completes.
            choice = onlyFree;
        } else {
            choice = DrawAmong(weights, count_, [this](int32_t i) { return !IsUsed(i); });
        }
        used_ |= 1u << choice;
    } else if (last_ < 0 || last_ >= count_) {
        choice = DrawAmong(weights, count_, [](int32_t) { return true; });
    } else if (count_ == 1) {
        choice = 0;
    } else {
        const int32_t last = last_;
        // With two items one candidate is left, so they alternate whatever their weights.
        choice = DrawAmong(weights, count_, [last](int32_t i) { return i != last; });
    }
    last_ = choice;
    return choice;
}

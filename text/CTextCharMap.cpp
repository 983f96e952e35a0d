/*
 * Keeps the pairs in two parallel arrays whose first count_ entries are in use, and finds a key by
 * a linear search through them. Set, Lookup and IndexOf share that search, which is what keeps
 * each key single.
 */
#include "text/CTextCharMap.h"

#include <algorithm>

int32_t CTextCharMap::Set(uint8_t key, uint8_t value) {
    int16_t index = 0;
    if (IndexOf(key, index) != 0) {
        values_[static_cast<size_t>(index)] = value;
        return 1;
    }
    if (count_ >= kMaxPairs) {
        return 0;
    }
    keys_[static_cast<size_t>(count_)] = key;
    values_[static_cast<size_t>(count_)] = value;
    ++count_;
    return 1;
}

int32_t CTextCharMap::Lookup(uint8_t key, uint8_t &value) const {
    int16_t index = 0;
    if (IndexOf(key, index) != 0) {
        value = values_[static_cast<size_t>(index)];
        return 1;
    }
    // The key itself is the answer for an unmapped byte, so a caller can use the value without
    // testing the result.
    value = key;
    return 0;
}

int32_t CTextCharMap::IndexOf(uint8_t key, int16_t &index) const {
    for (int16_t i = 0; i < count_; ++i) {
        if (keys_[static_cast<size_t>(i)] == key) {
            index = i;
            return 1;
        }
    }
    return 0;
}

int32_t CTextCharMap::Clamp(int32_t index) const {
    // With 3 pairs, index 7 becomes 2 and -4 becomes 0. An empty map also gives 0, so callers test
    // count_ first.
    return std::clamp(index, 0, std::max<int32_t>(count_ - 1, 0));
}

uint8_t CTextCharMap::GetKeyAt(int32_t index) const {
    return count_ == 0 ? 0 : keys_[static_cast<size_t>(Clamp(index))];
}

uint8_t CTextCharMap::GetValueAt(int32_t index) const {
    return count_ == 0 ? 0 : values_[static_cast<size_t>(Clamp(index))];
}

void CTextCharMap::Assign(const CTextCharMap &other) {
    keys_ = other.keys_;
    values_ = other.values_;
    count_ = other.count_;
    underline_ = 0;
    countdown_ = 0;
}

void CTextCharMap::Clear() {
    count_ = 0;
    underline_ = 0;
    countdown_ = 0;
}

void CTextCharMap::SetCountdown(int32_t n) {
    if (n >= -1) {
        countdown_ = n;
    }
}

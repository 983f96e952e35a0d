#pragma once
// CTextCharMap: a small byte-to-byte map, kept in insertion order. Fonts use it for their ink
// colours and for colour substitution while drawing: a hyperlink or a highlighted word installs a
// map on the font, optionally with an underline and a countdown of characters after which the
// font drops it again.
//
// A map holds at most 255 pairs; each key occurs once.

#include <array>
#include <cstdint>

class CTextCharMap {
public:
    static constexpr int16_t kMaxPairs = 255;

    CTextCharMap() = default;
    CTextCharMap(const CTextCharMap &other) = default;
    CTextCharMap &operator=(const CTextCharMap &other) = default;
    ~CTextCharMap() = default;

    // Updates the key's value or appends the pair; 0 without change when the map is full and
    // the key is new, else 1.
    int32_t Set(uint8_t key, uint8_t value);
    // 1 and the value when the key is present; 0 and the key itself otherwise.
    int32_t Lookup(uint8_t key, uint8_t &value) const;
    // 1 and the pair's index when the key is present, else 0.
    int32_t IndexOf(uint8_t key, int16_t &index) const;
    // The pair at the index, clamped to the pairs there are; 0 on an empty map.
    uint8_t GetKeyAt(int32_t index) const;
    uint8_t GetValueAt(int32_t index) const;

    int16_t GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    // Copies the pairs of the other map; the underline flag and the countdown become 0.
    void Assign(const CTextCharMap &other);
    // No pairs, no underline, countdown 0.
    void Clear();

    int32_t GetUnderline() const { return underline_; }
    void SetUnderline(int32_t flag) { underline_ = flag; }
    int32_t GetCountdown() const { return countdown_; }
    // -1 means no limit; anything below -1 is ignored.
    void SetCountdown(int32_t n);

private:
    int32_t Clamp(int32_t index) const;

    std::array<uint8_t, 256> keys_{};
    std::array<uint8_t, 256> values_{};
    int16_t count_ = 0;
    int32_t underline_ = 0;
    int32_t countdown_ = -1;
};

#pragma once
// PathSegment: one motion of a flight path. Each field that holds its sentinel leaves the
// plane's current value alone, so a segment says only what changes: a turn, a new speed, a
// target to reach. A fresh segment holds every sentinel, animate false and both codes 0.
//
// In an 'ASP ' resource each segment is a 52-byte record, in the stream's byte order:
//   0 + 12a (a = 0, 1, 2 for x, y, z)  position, 16-bit
//   2 + 12a                           velocity in thousandths, signed 32-bit
//   6 + 12a                           acceleration in thousandths, signed 32-bit
//   10 + 12a                          target, 16-bit
//   36 heading, 38 heading rate, 40 target heading, 42 image bank, 44 pitch, 46 animate,
//   48 start code, 50 end code (16-bit each)
// An image bank of 10 or more (or below 0) reads as 0 and a code outside 0-16 as 0, so a damaged
// record can neither pick a sprite block that does not exist nor report a code the engine does not
// know.

#include "framework/core/XFixed.h"

#include <array>
#include <cstdint>

class XInStream;

struct PathSegment {
    static constexpr int16_t kNoPosition = -1;
    static constexpr XFixed kNoSpeed{999};
    static constexpr int16_t kNoTarget = -1;
    static constexpr int16_t kNoHeading = -1;
    static constexpr int16_t kNoHeadingRate = 99;
    static constexpr int16_t kNoBank = 9;
    static constexpr int16_t kNoPitch = -1;
    static constexpr int32_t kRecordSize = 52;
    static constexpr int16_t kBankCount = 10;
    static constexpr int16_t kLastCode = 16;

    std::array<int16_t, 3> position{kNoPosition, kNoPosition, kNoPosition};
    std::array<XFixed, 3> velocity{kNoSpeed, kNoSpeed, kNoSpeed};
    std::array<XFixed, 3> acceleration{kNoSpeed, kNoSpeed, kNoSpeed};
    int16_t heading = kNoHeading;
    int16_t headingRate = kNoHeadingRate;
    std::array<int16_t, 3> target{kNoTarget, kNoTarget, kNoTarget};
    // Always applied: -1 clears the plane's target heading.
    int16_t targetHeading = kNoHeading;
    int16_t imageBank = kNoBank;
    // 0, 10 or 20 select image bank 1, 2 or 3.
    int16_t pitch = kNoPitch;
    // Kept with the segment; the scene draws one image per heading, so it shows nothing.
    bool animate = false;
    int16_t startCode = 0;
    int16_t endCode = 0;

    // Reads one record; the stream's end-of-data error passes out.
    static PathSegment Read(XInStream &in);
    // A whole number of thousandths as 16.16 fixed.
    static XFixed FromThousandths(int32_t thousandths);
};

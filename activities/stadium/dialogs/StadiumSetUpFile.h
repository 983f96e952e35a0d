#pragma once
// StadiumSetUpFile: the payload of a saved Stadium set-up (after the saved-work header of a
// file, or the whole of a sample 'SAV ' resource): the tag 100010 as a 32-bit integer, then one
// 16-bit machine number per seat, row by row, -1 for an empty seat. Only the machines are kept;
// every machine starts in its initial state when read.
//
// A payload is read whole into a table before anything else is touched, so that a damaged one
// changes nothing: a wrong tag, a payload cut short or a machine number above the last machine
// the palette offers refuses the whole payload. Numbers of 0 and below are empty seats.

#include "activities/stadium/JStadiumPaneLayout.h"

#include <array>
#include <cstdint>
#include <optional>

class StadiumAutomata;
class XInStream;
class XOutStream;

class StadiumSetUpFile {
public:
    static constexpr int32_t kTag = 100010;
    static constexpr int32_t kLastMachine = 12;
    static constexpr int16_t kEmpty = -1;
    // Four bytes of tag and two per seat.
    static constexpr int32_t kPayloadBytes = 4 + 2 * stadiumlayout::kCellCount;

    // The machine of each seat: 1 to 12, or -1 for none.
    using Machines = std::array<int16_t, stadiumlayout::kCellCount>;

    static void Write(XOutStream &out, const StadiumAutomata &grid);
    // Nothing when the payload is refused (see above); never throws for bad data.
    static std::optional<Machines> Read(XInStream &in);
    // The kind the first machine belongs to (1 for 1 to 6, 2 for 7 to 12); 0 for no machine.
    static int32_t FoundKind(const Machines &machines);
    static int32_t Count(const Machines &machines);
};

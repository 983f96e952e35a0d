/*
 * Turns a grid into the saved payload, reads a payload back into a table and sums up such a table.
 * Write and Read must agree on the layout, the tag and then one short per seat, and Read touches
 * no grid.
 */
#include "activities/stadium/dialogs/StadiumSetUpFile.h"

#include "activities/stadium/machines/FSM.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"

#include <algorithm>
#include <exception>

namespace {

constexpr int16_t kLastFirstKindMachine = 6;

} // namespace

void StadiumSetUpFile::Write(XOutStream &out, const StadiumAutomata &grid) {
    out.WriteLong(kTag);
    for (int32_t cell = 0; cell < stadiumlayout::kCellCount; ++cell) {
        // A smaller grid still gives a payload of full length, its absent seats written as empty.
        const FSM *machine = cell < grid.GetCellCount() ? grid.CellMachine(cell) : nullptr;
        out.WriteShort(machine != nullptr ? static_cast<int16_t>(machine->GetMachine()) : kEmpty);
    }
}

std::optional<StadiumSetUpFile::Machines> StadiumSetUpFile::Read(XInStream &in) {
    Machines machines{};
    try {
        if (in.ReadLong() != kTag) {
            return std::nullopt;
        }
        for (int16_t &machine : machines) {
            const int16_t value = in.ReadShort();
            // 12 is kept and 13 refuses everything, while 0 and -5 both become -1.
            if (value > kLastMachine) {
                return std::nullopt;
            }
            machine = value > 0 ? value : kEmpty;
        }
    } catch (const std::exception &) {
        // A payload cut short or a stream header that is not one.
        return std::nullopt;
    }
    return machines;
}

// The first occupied seat decides: -1, 8, 3 gives kind 2.
int32_t StadiumSetUpFile::FoundKind(const Machines &machines) {
    for (int16_t machine : machines) {
        if (machine > 0) {
            return machine <= kLastFirstKindMachine ? 1 : 2;
        }
    }
    return 0;
}

int32_t StadiumSetUpFile::Count(const Machines &machines) {
    return static_cast<int32_t>(std::count_if(machines.begin(), machines.end(),
                                              [](int16_t machine) { return machine > 0; }));
}

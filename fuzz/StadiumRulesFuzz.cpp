// Feeds random bytes to the Stadium's rule loader as the rules resource, then seeds a grid from
// the same bytes and steps it a few times. A load may fail only with the loader's exceptions
// and a step only with CException; a step that fails must leave the grid as it was, and every
// listed action must lie on the grid. A crash, a read outside the stream or a hang is a finding.

#include "activities/stadium/machines/FSMRules.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/machines/XFSMReadRules.h"
#include "framework/core/XException.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XResourceFetcher.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Serves the current input as the rules resource.
class InputFetcher : public XResourceFetcher {
public:
    InputFetcher() : XResourceFetcher(0x46757A7A) {} // 'Fuzz'

    void Set(const uint8_t *data, size_t size) { bytes_.assign(data, data + size); }
    bool HasResource(uint32_t type, int32_t id) override {
        return type == kFSMRulesType && id == kFSMRulesId;
    }
    int32_t GetResourceSize(uint32_t, int32_t) override {
        return static_cast<int32_t>(bytes_.size());
    }
    void LoadResource(uint32_t, int32_t, void *destination) override {
        if (!bytes_.empty()) {
            std::memcpy(destination, bytes_.data(), bytes_.size());
        }
    }
    XResourceRef *MakeRef(uint32_t, int32_t) override { return nullptr; }

private:
    std::vector<uint8_t> bytes_;
};

InputFetcher &Fetcher() {
    static InputFetcher *fetcher = [] {
        auto *made = new InputFetcher();
        AddResourceFetcher(made);
        return made;
    }();
    return *fetcher;
}

void CheckListed(const StadiumAutomata &grid, const std::vector<CellAction> &list) {
    for (const CellAction &entry : list) {
        fuzzsupport::Check(entry.cell >= 0 && entry.cell < grid.GetCellCount());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    Fetcher().Set(data, size);
    try {
        LoadFSMRules();
    } catch (const CException &e) {
        // A bad machine number, a cut record or a damaged header, nothing else.
        fuzzsupport::Check(e.IsKindOf(&XFSMReadRules::classRecord) ||
                           e.IsKindOf(&XRangeException::classRecord) ||
                           e.IsKindOf(&CFileException::classRecord));
    }

    // Cell i holds machine data[i] mod 19 (0 empty) in a state from the next byte, so both
    // placed machines and machines in states no rule names take part.
    StadiumAutomata grid(7);
    for (int32_t cell = 0; cell < grid.GetCellCount() && size > 0; ++cell) {
        const uint8_t byte = data[static_cast<size_t>(cell) % size];
        const int32_t machine = byte % 19;
        if (machine == 0) {
            continue;
        }
        if ((byte & 0x80) != 0) {
            grid.PlaceMachine(machine, cell);
        } else {
            const uint8_t stateByte = data[static_cast<size_t>(cell + 1) % size];
            grid.SetCell(machine, 100 + 50 * (machine - 1) + stateByte % 50, cell, 1000);
        }
    }
    for (int step = 0; step < 4; ++step) {
        const StadiumAutomata before = grid;
        try {
            grid.Step();
        } catch (const CException &) {
            fuzzsupport::Check(grid == before);
            break;
        }
        CheckListed(grid, grid.GetActions());
        CheckListed(grid, grid.GetBlocked());
        CheckListed(grid, grid.GetCollisions());
    }
    ClearFSMRules();
    return 0;
}

// Feeds random bytes to the Stadium's saved set-up reader, over a memory handle (the sample
// set-ups) and over a file (the child's saved ones). The reader must refuse a damaged payload
// without throwing; what it takes must be a table of empty seats and machines 1 to 12 that a
// grid accepts and that writes back to the same table. A crash, a hang or an exception is a
// finding.

#include "activities/stadium/dialogs/StadiumSetUpFile.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryFile.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

void CheckTable(const std::optional<StadiumSetUpFile::Machines> &machines) {
    if (!machines) {
        return;
    }
    StadiumAutomata grid(7);
    for (size_t cell = 0; cell < machines->size(); ++cell) {
        const int16_t machine = (*machines)[cell];
        fuzzsupport::Check(machine == StadiumSetUpFile::kEmpty ||
                           (machine >= 1 && machine <= StadiumSetUpFile::kLastMachine));
        if (machine > 0) {
            grid.PlaceMachine(machine, static_cast<int32_t>(cell));
        }
    }
    const int32_t kind = StadiumSetUpFile::FoundKind(*machines);
    fuzzsupport::Check((kind == 0) == (StadiumSetUpFile::Count(*machines) == 0));
    XOutHandleStream out;
    StadiumSetUpFile::Write(out, grid);
    XInHandleStream again(out.GetHandle());
    const std::optional<StadiumSetUpFile::Machines> back = StadiumSetUpFile::Read(again);
    fuzzsupport::Check(back.has_value() && *back == *machines && again.AtEnd());
}

void ReadHandle(const uint8_t *data, size_t size) {
    XMemHandle bytes(static_cast<int32_t>(size), 0);
    if (size > 0) {
        std::memcpy(bytes.GetPtr(), data, size);
    }
    XInHandleStream in(bytes, 0, false);
    CheckTable(StadiumSetUpFile::Read(in));
}

void ReadFile(const uint8_t *data, size_t size) {
    static fuzzsupport::MemoryFile file("stadiumsetupfuzz");
    file.Set(data, size);
    XInFileStream in(XFileSpec(XString(file.GetPath().c_str())), false);
    CheckTable(StadiumSetUpFile::Read(in));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ReadHandle(data, size);
    ReadFile(data, size);
    return 0;
}

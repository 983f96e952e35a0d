// Feeds random bytes to the typed stream readers, over a memory handle and over a file. The
// first byte chooses raw or with a header and drives which forms are read, so the readers meet
// broken headers, swapped orders, absurd string counts and data that ends mid-value. Any
// framework exception is a clean refusal; a crash, a leak, a hang or a giant allocation is a
// finding.

#include "framework/core/XInFileStream.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XRGBColor.h"

#include "fuzz/MemoryFile.h"

#include <cstdint>
#include <cstring>

namespace {

void ReadForms(XInStream &in, uint8_t script) {
    XString s;
    for (int step = 0; step < 64 && !in.AtEnd(); ++step) {
        switch ((script + step) % 10) {
        case 0:
            in.ReadBool();
            break;
        case 1:
            in.ReadChar();
            break;
        case 2:
            in.ReadShort();
            break;
        case 3:
            in.ReadULong();
            break;
        case 4:
            in.ReadPoint();
            break;
        case 5:
            in.ReadRect();
            break;
        case 6:
            ReadColor(in);
            break;
        case 7:
            in.ReadString(s);
            break;
        case 8:
            in.ReadFourCharCode();
            break;
        default:
            in.ReadSize();
            break;
        }
    }
}

void ReadHandle(const uint8_t *data, size_t size, bool raw, uint8_t script) {
    XMemHandle bytes(static_cast<int32_t>(size), 0);
    if (size > 0) {
        std::memcpy(bytes.GetPtr(), data, size);
    }
    XInHandleStream in(bytes, 0, raw);
    try {
        ReadForms(in, script);
    } catch (const CException &) {
    }
}

void ReadFile(const uint8_t *data, size_t size, bool raw, uint8_t script) {
    // The file reader reads the process's in-memory file, rewritten for each input.
    static fuzzsupport::MemoryFile file("streamfuzz");
    file.Set(data, size);
    try {
        XInFileStream in(XFileSpec(XString(file.GetPath().c_str())), raw);
        ReadForms(in, script);
    } catch (const CException &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const uint8_t control = data[0];
    const bool raw = (control & 0x80) != 0;
    const uint8_t script = control & 0x7F;
    ReadHandle(data + 1, size - 1, raw, script);
    ReadFile(data + 1, size - 1, raw, script);
    return 0;
}

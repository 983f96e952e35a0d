// Feeds random bytes to the saved-work header reader, over a memory handle and over a file: the
// headers of the works in a child's folder come from disk, and the file dialogs read every one.
// A clean refusal is a framework exception; a crash, a leak, a hang or a picture larger than
// the input could have filled is a finding (the reader must never take a stated size on trust).

#include "activities/services/files/SavedWorkHeader.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XInHandleStream.h"
#include "framework/media/XPixelMap.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryFile.h"

#include <cstdint>
#include <cstring>

namespace {

void CheckEntry(const SFileInfo &info, size_t size) {
    if (info.thumbnail == nullptr) {
        fuzzsupport::Check(info.title.IsEmpty() && info.author.IsEmpty());
        return;
    }
    const int64_t w = info.thumbnail->GetWidth();
    const int64_t h = info.thumbnail->GetHeight();
    fuzzsupport::Check(w >= 1 && w <= kMaxRecordSide && h >= 1 && h <= kMaxRecordSide);
    fuzzsupport::Check(static_cast<uint64_t>(w * h) <= size);
}

void ReadHandle(const uint8_t *data, size_t size) {
    XMemHandle bytes(static_cast<int32_t>(size), 0);
    if (size > 0) {
        std::memcpy(bytes.GetPtr(), data, size);
    }
    XInHandleStream in(bytes, 0, false);
    try {
        CheckEntry(ReadThumbnail(in), size);
    } catch (const CException &) {
    }
}

void ReadFile(const uint8_t *data, size_t size) {
    static fuzzsupport::MemoryFile file("thumbnailfuzz");
    file.Set(data, size);
    try {
        XInFileStream in(XFileSpec(XString(file.GetPath().c_str())), false);
        CheckEntry(ReadThumbnail(in), size);
    } catch (const CException &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ReadHandle(data, size);
    ReadFile(data, size);
    return 0;
}

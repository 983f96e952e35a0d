// Feeds random bytes to the sticker picker's readers: a sticker file (the mark, then a player
// record) and the sticker list cache (a count, then file names). Both come from a child's
// folder. A clean refusal is a framework exception; a crash, a leak, a hang, or a cache name
// that is not a plain sticker name of the folder is a finding (a damaged cache must never name
// a file elsewhere).

#include "activities/rebus/media/MediaPlayer.h"
#include "activities/rebus/stickers/StickerFiles.h"
#include "framework/core/XInHandleStream.h"
#include "platform/Exceptions.h"

#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

XMemHandle Bytes(const uint8_t *data, size_t size) {
    XMemHandle bytes(static_cast<int32_t>(size), 0);
    if (size > 0) {
        std::memcpy(bytes.GetPtr(), data, size);
    }
    return bytes;
}

void ReadSticker(const uint8_t *data, size_t size) {
    MediaPlayer player(nullptr, 0, 0, false, nullptr);
    XInHandleStream in(Bytes(data, size), 0, false);
    try {
        if (!StickerFiles::ReadSticker(in, player)) {
            fuzzsupport::Check(!player.HasItems());
        }
    } catch (const CException &) {
    }
}

void ReadCache(const uint8_t *data, size_t size) {
    XInHandleStream in(Bytes(data, size), 0, false);
    const XString suffix(".stk");
    try {
        for (const XString &name : StickerFiles::ReadCacheNames(in, suffix)) {
            const std::string n(name.GetData(), name.GetLength());
            fuzzsupport::Check(n.size() > 4 && n.compare(n.size() - 4, 4, ".stk") == 0);
            fuzzsupport::Check(n.find('/') == std::string::npos &&
                               n.find('\\') == std::string::npos &&
                               n.find("..") == std::string::npos);
            for (unsigned char c : n) {
                fuzzsupport::Check(c >= 32);
            }
        }
    } catch (const CException &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ReadSticker(data, size);
    ReadCache(data, size);
    return 0;
}

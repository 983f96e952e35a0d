// Feeds random bytes to the Rebus media readers: a player record (what boards, sticker files and
// cache files hold) and a picture strip's record of cells. A clean refusal is a framework
// exception; a crash, a leak, a hang, a player whose lists disagree, or a picture larger than
// the input could have filled is a finding (counts must never be taken on trust).

#include "activities/rebus/media/MediaBlock.h"
#include "activities/rebus/media/MediaCell.h"
#include "activities/rebus/media/MediaPlayer.h"
#include "framework/core/XInHandleStream.h"
#include "framework/media/XPixelMap.h"
#include "platform/Exceptions.h"

#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstring>

namespace {

void CheckPlayer(const MediaPlayer &player, size_t size) {
    const int32_t count = player.GetItemCount();
    fuzzsupport::Check(static_cast<size_t>(count) * 4 <= size);
    fuzzsupport::Check(player.GetPictures().size() == static_cast<size_t>(count));
    fuzzsupport::Check(player.GetRestIndex() == 0 ||
                       (player.GetRestIndex() > 0 && player.GetRestIndex() < count));
    for (int32_t i = 0; i < count; ++i) {
        if (XPixelMap *picture = player.GetPicture(i)) {
            fuzzsupport::Check(static_cast<uint64_t>(picture->GetWidth()) *
                                   static_cast<uint64_t>(picture->GetHeight()) <=
                               size);
        }
    }
}

XMemHandle Bytes(const uint8_t *data, size_t size) {
    XMemHandle bytes(static_cast<int32_t>(size), 0);
    if (size > 0) {
        std::memcpy(bytes.GetPtr(), data, size);
    }
    return bytes;
}

void ReadPlayer(const uint8_t *data, size_t size) {
    MediaPlayer player(nullptr, 0, 0, false, nullptr);
    XInHandleStream in(Bytes(data, size), 0, false);
    try {
        player.ReadFrom(in);
    } catch (const CException &) {
        fuzzsupport::Check(!player.HasItems());
        return;
    }
    CheckPlayer(player, size);
}

void ReadBlock(const uint8_t *data, size_t size) {
    MediaBlock block(nullptr, true, nullptr);
    XInHandleStream in(Bytes(data, size), 0, false);
    try {
        block.ReadFrom(in);
    } catch (const CException &) {
        fuzzsupport::Check(block.GetCellCount() == 0);
        return;
    }
    fuzzsupport::Check(block.GetCellCount() <= MediaBlock::kPlaces);
    for (int32_t i = 0; i < block.GetCellCount(); ++i) {
        CheckPlayer(*block.GetCell(i), size);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ReadPlayer(data, size);
    ReadBlock(data, size);
    return 0;
}

// Feeds random bytes to the rebus board's reader: the body of a board file or a 'REB ' resource
// (the magic, the answer line's text, a count and that many word-box records). Boards come from
// a child's folder and the challenge folder. A clean refusal is a framework exception; a crash, a
// leak, a hang, more than eight boxes, or a board that does not read back as it was written is a
// finding: whatever the board keeps of a stream, writing it and reading that again must give the
// same board.

#include "activities/rebus/board/RebusBoard.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XSpriteRef.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "tools/imagelib/ImageWriter.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryArchive.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The pictures a word box and its strip load when they are made: small plain squares, in an
// archive that each input opens and lets go.
const std::vector<uint8_t> &PictureArchive() {
    static const std::vector<uint8_t> archive = [] {
        EnableColorTranslation(false);
        RegisterStandardImageReaders();
        // A damaged record may be logged, which is not news here.
        platform::SetDebugLogSink([](std::string_view) {});
        orb::OrbArchiveWriter writer;
        writer.Add(kPaletteType, 9, imagewriter::WritePal({{0, 0, 0}, {255, 255, 255}}));
        const imagewriter::Picture square{4, 4, std::vector<uint8_t>(16, 1)};
        for (int32_t id : {500115, 500118, 500119, 500127, 500212, 500213, 500214, 500218, 500248,
                           500321, 595500, 595501, 595502}) {
            writer.Add(kGcdImageType, id, imagewriter::WriteGcd(square, 9));
        }
        return writer.Build();
    }();
    return archive;
}

XMemHandle Bytes(const uint8_t *data, size_t size) {
    XMemHandle bytes(static_cast<int32_t>(size), 0);
    if (size > 0) {
        std::memcpy(bytes.GetPtr(), data, size);
    }
    return bytes;
}

std::string Written(RebusBoard &board) {
    XOutHandleStream out(true);
    board.Write(out);
    const XMemHandle handle = out.GetHandle();
    return std::string(handle.GetPtr(), static_cast<size_t>(handle.GetSize()));
}

void ReadBoard(const XMemHandle &bytes, int32_t mode) {
    RebusBoard board(nullptr, mode, nullptr);
    XInHandleStream in(bytes, 0, true);
    try {
        board.Read(in);
    } catch (const CException &) {
        return;
    }
    fuzzsupport::Check(board.GetBoxCount() <= RebusBoard::kMaxBoxes);
    XInHandleStream magic(bytes, 0, true);
    if (bytes.GetSize() < 4 || magic.ReadLong() != RebusBoard::kBoardMagic) {
        fuzzsupport::Check(!board.HasBoxes());
        return;
    }
    const std::string first = Written(board);
    RebusBoard again(nullptr, mode, nullptr);
    XMemHandle copy(static_cast<int32_t>(first.size()), 0);
    std::memcpy(copy.GetPtr(), first.data(), first.size());
    XInHandleStream back(copy, 0, true);
    again.Read(back); // what the board wrote must read without an exception
    fuzzsupport::Check(back.AtEnd());
    fuzzsupport::Check(again.GetBoxCount() == board.GetBoxCount());
    fuzzsupport::Check(Written(again) == first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    AddResourceFetcher(fuzzsupport::OpenMemoryArchive(PictureArchive()));
    {
        const XMemHandle bytes = Bytes(data, size);
        ReadBoard(bytes, kRebusPlayMode);
        // An edit board keeps every record, words and all, but costs a sticker picker: only
        // for a stream that is a board.
        XInHandleStream magic(bytes, 0, true);
        if (size >= 4 && magic.ReadLong() == RebusBoard::kBoardMagic) {
            ReadBoard(bytes, kRebusEditMode);
        }
    }
    ReleaseUnusedSprites();
    ReleaseAllResourceFetchers();
    return 0;
}

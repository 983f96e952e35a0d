/*
 * Writes and reads the header in front of a saved work and can patch the cell stored in it.
 * WriteFileInfo and ReadThumbnail go through the fields in the same order and leave the picture to
 * WritePixelMapRecord and ReadPixelMapRecord, so a change of layout on one side needs the same
 * change on the other. UpdateSavedPosition writes to the file directly and relies on the cell
 * lying at a fixed offset, ahead of the parts whose length varies.
 */
#include "activities/services/files/SavedWorkHeader.h"

#include "framework/core/XDirSpec.h"
#include "framework/core/XException.h"
#include "framework/core/XFile.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/core/XRGBColor.h"
#include "framework/media/XPixelMap.h"

#include <cstring>
#include <vector>

namespace {

int32_t ReadSide(XInStream &in, const char *what) {
    const int32_t side = in.ReadLong();
    if (side < 1 || side > kMaxRecordSide) {
        throw XDomainException(std::string("A saved picture's ") + what + " of " +
                               std::to_string(side) + " pixels is out of range (1 to 32767).");
    }
    return side;
}

void PutLong(uint8_t *bytes, int32_t value, bool swap) {
    if (swap) {
        SwapLong(value);
    }
    std::memcpy(bytes, &value, sizeof value);
}

} // namespace

void WritePixelMapRecord(XOutStream &out, XPixelMap &map) {
    out.WriteLong(kPixelMapRecordVersion);
    const int32_t width = map.GetWidth();
    const int32_t height = map.GetHeight();
    out.WriteLong(width);
    out.WriteLong(height);
    // The lock is held while row addresses are in use. Asking for the address of each row keeps
    // any padding between the map's rows out of the record.
    XLocker lock(map);
    for (int32_t y = 0; y < height; ++y) {
        out.Write(map.GetPixelAddress(0, y), width);
    }
}

std::shared_ptr<XPixelMap> ReadPixelMapRecord(XInStream &in) {
    const int32_t version = in.ReadLong();
    if (version < 1) {
        throw XDomainException("A saved picture has an unknown record version " +
                               std::to_string(version) + ".");
    }
    if (version == 1) {
        // The old form's colour table: the pixels index the display palette either way.
        in.ReadShort();
        const uint32_t colors = in.ReadULong();
        for (uint32_t i = 0; i < colors; ++i) {
            ReadColor(in);
        }
    }
    const int32_t width = ReadSide(in, "width");
    const int32_t height = ReadSide(in, "height");
    // Row by row as the stream delivers them: a record that claims more than it holds ends
    // with the stream's error before the map is made.
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < height; ++y) {
        // With a width of 4 the third row starts at byte 8. The pointer for the read is taken
        // after the resize, which may have moved the buffer.
        const size_t at = pixels.size();
        pixels.resize(at + static_cast<size_t>(width));
        in.Read(pixels.data() + at, width);
    }
    auto map = std::make_shared<XPixelMap>(XSize(width, height));
    XLocker lock(*map);
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(map->GetPixelAddress(0, y), pixels.data() + static_cast<size_t>(y) * width,
                    static_cast<size_t>(width));
    }
    return map;
}

void WriteFileInfo(XOutStream &out, const SFileInfo &info) {
    if (!info.thumbnail) {
        throw XDomainException("A saved work needs a thumbnail.");
    }
    out.WriteFourCharCode(kFileInfoTag);
    out.WriteLong(kFileInfoVersion);
    out.WriteLong(info.position.x);
    out.WriteLong(info.position.y);
    WritePixelMapRecord(out, *info.thumbnail);
    out.WriteString(info.title);
    out.WriteString(info.author);
}

SFileInfo ReadThumbnail(XInStream &in) {
    SFileInfo info;
    if (in.ReadFourCharCode() != kFileInfoTag) {
        // Goes back over the four bytes just read as a tag, so the caller can read them as
        // something else.
        in.SetPosition(in.GetPosition() - 4);
        return info;
    }
    const int32_t version = in.ReadLong();
    if (version > kFileInfoVersion) {
        throw XDomainException("This work was saved by a newer program (header version " +
                               std::to_string(version) + ").");
    }
    // A version-1 header goes straight from the version to the picture, so the position stays as
    // SFileInfo made it.
    if (version == kFileInfoVersion) {
        info.position.x = in.ReadLong();
        info.position.y = in.ReadLong();
    }
    info.thumbnail = ReadPixelMapRecord(in);
    in.ReadString(info.title);
    in.ReadString(info.author);
    return info;
}

void UpdateSavedPosition(const XDirSpec &folder, const SFileInfo &info) {
    bool swap = false;
    {
        // The block ends this stream's life before the same file is opened again for writing; only
        // the byte order is carried out of it.
        XInFileStream in(folder, info.fileName, false);
        // The version is read only once the tag has matched.
        if (in.ReadFourCharCode() != kFileInfoTag || in.ReadLong() < kFileInfoVersion) {
            return;
        }
        swap = in.IsSwapping();
    }
    // Column, then row, as WriteFileInfo stores them. They replace bytes 12 to 19 of the file, so
    // its length and everything after the cell stay the same.
    uint8_t bytes[8];
    PutLong(bytes, info.position.x, swap);
    PutLong(bytes + 4, info.position.y, swap);
    try {
        XFile file(folder, info.fileName);
        file.Open(XFile::kReadWrite);
        file.Seek(XFile::kFromStart, kSavedPositionOffset);
        file.Write(bytes, sizeof bytes);
        file.Close();
    } catch (const CException &) {
        // The work keeps its old cell; the table places it again when it is next read.
    }
}

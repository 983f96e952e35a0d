#pragma once
// The 'FIHd' header every saved work begins with, and the pixel-map record that holds its
// thumbnail (the Rebus media players store their pictures with the same record).
//
// After the framework stream's own header come the tag, the version (2), the thumbnail's cell
// in the file dialogs' table (column, row; absent in version 1), the pixel-map record, the title
// and the author; the activity's body follows. A record is its version (2), the width, the
// height and the rows from the top, `width` bytes each without padding; version 1 has a 16-bit
// value and a colour table between the version and the width, read and dropped.
//
// A saved work comes from disk, so a reader checks what it is told before it trusts it: sizes
// outside 1..32767 are refused, and the pixels are gathered as the stream delivers them, so a
// record that claims more than the stream holds fails with the stream's end-of-data error
// without a large allocation.

#include "activities/services/files/SFileInfo.h"
#include "framework/core/FourCharCode.h"

#include <cstdint>
#include <memory>

class XDirSpec;
class XInStream;
class XOutStream;
class XPixelMap;

inline constexpr uint32_t kFileInfoTag = MakeFourCharCode("FIHd");
inline constexpr int32_t kFileInfoVersion = 2;
inline constexpr int32_t kPixelMapRecordVersion = 2;
// The largest width or height a record may give.
inline constexpr int32_t kMaxRecordSide = 32767;
// Where the stored cell lies in a saved file: after the stream header, the tag and the version.
inline constexpr int32_t kSavedPositionOffset = 12;

// The tag, version 2, the cell, the thumbnail's record, the title and the author. A work
// without a thumbnail is refused with XDomainException before anything is written: no reader
// would take the file back.
void WriteFileInfo(XOutStream &out, const SFileInfo &info);
// The header as WriteFileInfo writes it, leaving the stream at the body; `fileName` stays empty.
// A stream that does not begin with the tag gives an empty entry and is set back to where the
// tag would have begun. A version above 2 throws XDomainException.
SFileInfo ReadThumbnail(XInStream &in);
void WritePixelMapRecord(XOutStream &out, XPixelMap &map);
// A version below 1, or a width or height outside 1..32767, throws XDomainException; a version
// above 2 reads as 2.
std::shared_ptr<XPixelMap> ReadPixelMapRecord(XInStream &in);
// Rewrites, in place and in the file's own byte order, the cell stored in the saved file the
// entry names in the folder. A file without the tag or with a version-1 header is left as it
// is. Failures to open or read the file go to the caller; failures while writing the cell are
// dropped and the file keeps its old cell.
void UpdateSavedPosition(const XDirSpec &folder, const SFileInfo &info);

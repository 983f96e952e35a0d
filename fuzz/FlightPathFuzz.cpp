// Feeds random bytes to the Air Show's flight path reader ('ASP ' records). A path keeps only
// whole records, never throws, and every segment it keeps holds an image bank and codes the
// scene knows. A crash, a read outside the bytes or a hang is a finding.

#include "activities/airshow/planes/FlightPath.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XMemHandle.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstring>

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    XMemHandle bytes(static_cast<int32_t>(size), 0);
    if (size > 0) {
        std::memcpy(bytes.GetPtr(), data, size);
    }
    XInHandleStream in(bytes, 0, false);
    FlightPath path(690500, FlightPath::kForever);
    path.Read(in);
    const auto &segments = path.GetSegments();
    Check(segments.size() * PathSegment::kRecordSize <= size);
    for (const PathSegment &segment : segments) {
        Check(segment.imageBank >= 0 && segment.imageBank < PathSegment::kBankCount);
        Check(segment.startCode >= 0 && segment.startCode <= PathSegment::kLastCode);
        Check(segment.endCode >= 0 && segment.endCode <= PathSegment::kLastCode);
    }
    // The cursor walks the whole list and a path for ever starts again; an empty one is done.
    size_t walked = 0;
    while (path.Next()) {
        ++walked;
    }
    Check(walked == segments.size());
    Check(path.Rewind() == !segments.empty());
    return 0;
}

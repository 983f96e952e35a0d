/*
 * Turns one resource record into a segment, reading the fields strictly in stream order and
 * replacing image banks and codes that are out of range.
 */
#include "activities/airshow/planes/PathSegment.h"

#include "framework/core/XInStream.h"

namespace {

int16_t ReadCode(XInStream &in) {
    const int16_t code = in.ReadShort();
    return code < 0 || code > PathSegment::kLastCode ? 0 : code;
}

} // namespace

XFixed PathSegment::FromThousandths(int32_t thousandths) {
    // 1500 thousandths become 1500 x 65536 / 1000 = 98304, which is 1.5 in 16.16.
    return XFixed::FromRaw(FixedMulDiv(thousandths, 65536, 1000));
}

PathSegment PathSegment::Read(XInStream &in) {
    PathSegment segment;
    for (size_t axis = 0; axis < 3; ++axis) {
        segment.position[axis] = in.ReadShort();
        segment.velocity[axis] = FromThousandths(in.ReadLong());
        segment.acceleration[axis] = FromThousandths(in.ReadLong());
        segment.target[axis] = in.ReadShort();
    }
    segment.heading = in.ReadShort();
    segment.headingRate = in.ReadShort();
    segment.targetHeading = in.ReadShort();
    const int16_t bank = in.ReadShort();
    // The sentinel kNoBank (9) lies inside the range, so it survives this check and still means no
    // change.
    segment.imageBank = bank < 0 || bank >= kBankCount ? 0 : bank;
    segment.pitch = in.ReadShort();
    segment.animate = in.ReadShort() >= 1;
    segment.startCode = ReadCode(in);
    segment.endCode = ReadCode(in);
    return segment;
}

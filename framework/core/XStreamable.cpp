/*
 * Reads and writes the version as one long, so both directions stay in step.
 */
#include "framework/core/XStreamable.h"

#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"

void XStreamable::ReadFrom(XInStream &stream) {
    version_ = stream.ReadLong();
}

void XStreamable::WriteTo(XOutStream &stream) const {
    stream.WriteLong(version_);
}

#pragma once
// The base of objects that are read from and written to framework streams: window layouts
// (panes and their controls) and some sounds are kept in resources as object records, each a
// four-character class code followed by the object's own data (see XReanimator). The data of
// every streamable class begins with this base's version.

#include <cstdint>

#include "framework/core/FourCharCode.h"

class XInStream;
class XOutStream;

class XStreamable {
public:
    XStreamable() = default;
    virtual ~XStreamable() = default;

    // Reads the version as a 32-bit value; subclasses read their own fields after it.
    virtual void ReadFrom(XInStream &stream);
    virtual void WriteTo(XOutStream &stream) const;
    virtual int32_t GetVersion() const { return version_; }
    // The code under which the class is registered with the object registry.
    virtual uint32_t GetClassCode() const = 0;

protected:
    int32_t version_ = 1;
};

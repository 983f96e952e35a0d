#pragma once
// The base of objects that are read from and written to framework streams: window layouts
// (panes and their controls) and some sounds are kept in resources as object records, each a
// four-character class code followed by the object's own data (see XReanimator). The data of
// every streamable class begins with this base's version.

#include <cstdint>

class XInStream;
class XOutStream;

// A four-character code as the streams hold it: the first character in the high byte.
constexpr uint32_t MakeClassCode(const char (&text)[5]) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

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

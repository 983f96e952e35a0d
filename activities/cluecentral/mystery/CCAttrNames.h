#pragma once
// CCAttrNames: the name lists of Clue Central's attributes, 'ATR ' resources. 760030 names the
// attributes (entry n-1 names attribute n); 759999 + n names the values of attribute n (entry
// v-1 names value v).
//
// A list is a framework stream (the 00 01 header and the byte-order mark) holding strings in
// their stream form, one after the other until the end of the resource. The resource comes from
// outside: a string that runs past the end, or a damaged header, ends the list with the names
// read before it.

#include "framework/core/FourCharCode.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <vector>

class XInStream;

class CCAttrNames {
public:
    static constexpr uint32_t kResourceType = MakeFourCharCode("ATR ");
    static constexpr int32_t kAttributeNamesId = 760030;
    static constexpr int32_t kValueNamesBase = 759999;

    // Reads names until the end of the stream.
    static std::vector<XString> Read(XInStream &stream);
    // The list 'ATR ' `id`; empty when the resource is missing.
    static std::vector<XString> Load(int32_t id);
    static std::vector<XString> LoadAttributeNames() { return Load(kAttributeNamesId); }
    static std::vector<XString> LoadValueNames(int32_t attribute) {
        return Load(kValueNamesBase + attribute);
    }
    // Entry n-1 of the list, or null when there is none.
    static const XString *Entry(const std::vector<XString> &names, int32_t n);
};

/*
 * Reads lists of names from resources and looks entries up by a number counted from 1. Load opens
 * the resource as a stream and hands it to Read, which collects strings until the end or the first
 * damage.
 */
#include "activities/cluecentral/mystery/CCAttrNames.h"

#include "framework/core/XInHandleStream.h"
#include "framework/media/ResourceChain.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"

#include <string>

std::vector<XString> CCAttrNames::Read(XInStream &stream) {
    std::vector<XString> names;
    try {
        // The header first: a list of no names is a header alone, which is not the end yet.
        stream.EnsureOpen();
        while (!stream.AtEnd()) {
            XString name;
            stream.ReadString(name);
            names.push_back(std::move(name));
        }
    } catch (const CException &error) {
        platform::DebugLog(std::string("Attribute names cut short: ") + error.what());
    }
    return names;
}

std::vector<XString> CCAttrNames::Load(int32_t id) {
    if (FindResourceInChain(kResourceType, id) == 0) {
        return {};
    }
    try {
        XInHandleStream stream(kResourceType, id, 0, false);
        // Read deals with damage inside the list itself, so a failure caught below comes from
        // opening the stream, when there are no names to keep.
        return Read(stream);
    } catch (const CException &error) {
        platform::DebugLog("Attribute names " + std::to_string(id) +
                           " unreadable: " + error.what());
        return {};
    }
}

const XString *CCAttrNames::Entry(const std::vector<XString> &names, int32_t n) {
    if (n < 1 || n > static_cast<int32_t>(names.size())) {
        return nullptr;
    }
    // The pointer is into the caller's vector and lasts only as long as that stays unchanged.
    return &names[static_cast<size_t>(n - 1)];
}

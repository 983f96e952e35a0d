#pragma once

#include "framework/media/XSetMemberStore.h"

#include <cstdint>

// The members of sprite sets as sprites: a pinned member is a loaded sprite that cannot be
// purged, an unpinned one may be purged again.
class XSpriteMemberStore : public MAnimSetMembers {
public:
    bool IsMemberLoaded(uint32_t type, int32_t id) override;
    void PreloadMember(uint32_t type, int32_t id) override;
    void PinMember(uint32_t type, int32_t id) override;
    void UnpinMember(uint32_t type, int32_t id) override;
};
XSpriteMemberStore &GetSpriteMemberStore();

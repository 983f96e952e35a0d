/*
 * Maps set member calls onto sprites by id alone, ignoring the type.
 */
#include "framework/media/XSpriteMemberStore.h"

#include "framework/media/XSprite.h"

bool XSpriteMemberStore::IsMemberLoaded(uint32_t /*type*/, int32_t id) {
    return IsSpriteLoaded(id) != 0;
}

void XSpriteMemberStore::PreloadMember(uint32_t /*type*/, int32_t id) {
    PreloadSprite(id);
}

void XSpriteMemberStore::PinMember(uint32_t /*type*/, int32_t id) {
    // The handle is temporary. Locking loads the pixel map, so the reference stays cached when the
    // handle goes.
    XSprite sprite(id);
    { XLocker lock(*sprite.GetRef()); }
    sprite.GetRef()->ForbidPurge();
}

void XSpriteMemberStore::UnpinMember(uint32_t /*type*/, int32_t id) {
    // Without this check the handle would register a sprite just to unpin it.
    if (IsSpriteLoaded(id)) {
        XSprite sprite(id);
        sprite.GetRef()->PermitPurge();
    }
}

XSpriteMemberStore &GetSpriteMemberStore() {
    static XSpriteMemberStore store;
    return store;
}

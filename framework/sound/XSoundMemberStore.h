#pragma once
// XSoundMemberStore: where the members of sound sets ('IMA#', 'WAV#') go. A member is a sound
// reference in the id map: preloading makes and loads it, pinning holds a handle on it (so it
// stays used and unpurged) until the matching unpin. The program installs it with
// XSoundSetRef::SetMemberStore.

#include "framework/media/XSetMemberStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class XSound;

class XSoundMemberStore : public MAnimSetMembers {
public:
    XSoundMemberStore();
    ~XSoundMemberStore() override;
    XSoundMemberStore(const XSoundMemberStore &) = delete;
    XSoundMemberStore &operator=(const XSoundMemberStore &) = delete;

    // Whether the id map holds the sound (the type plays no part: ids are unique).
    bool IsMemberLoaded(uint32_t type, int32_t id) override;
    // PreloadSound: a sound that cannot be loaded is left alone.
    void PreloadMember(uint32_t type, int32_t id) override;
    // Loads the sound and holds it; pins nest. CResourceException for a missing sound.
    void PinMember(uint32_t type, int32_t id) override;
    // Lets one pin go; nothing for a sound that is not pinned.
    void UnpinMember(uint32_t type, int32_t id) override;

    int32_t GetPinCount(int32_t id) const;

private:
    std::map<int32_t, std::vector<std::unique_ptr<XSound>>> pins_;
};

#pragma once
// TClAnimScript: a classic animation's program together with the sprites and sounds it needs.
// Preload loads them (when the player is prepared) so starting never waits for loading; Unload
// lets them go. The script owns its instructions: an animation it is installed into runs them
// through borrowing stand-ins, so clearing the animation's program never deletes them.
//
// The preloading instructions (TIPreloadPlaySound, TIPreloadSetSpriteID,
// TIPreloadSpriteIDMoveTo) register their resource with the script they are made for, and
// TIEventMarker raises a marker through the animation's player.

#include "framework/display/XInstruction.h"

#include <cstdint>
#include <memory>
#include <vector>

class TClassicAnimation;
class XSound;
class XSprite;

class TClAnimScript {
public:
    TClAnimScript();
    ~TClAnimScript();
    TClAnimScript(const TClAnimScript &) = delete;
    TClAnimScript &operator=(const TClAnimScript &) = delete;

    // Takes the instruction.
    void AddInstruction(XInstruction *instruction);
    void AddSpriteId(int32_t id) { spriteIds_.push_back(id); }
    void AddSoundId(int32_t id) { soundIds_.push_back(id); }
    // Releases what is loaded, then loads every sprite and sound in list order; a missing one
    // throws CResourceException.
    void Preload();
    void Unload();
    // Lends every instruction, in order, to the animation, which then does not own them.
    void InstallInto(TClassicAnimation *animation);

    int32_t GetInstructionCount() const { return static_cast<int32_t>(instructions_.size()); }
    int32_t GetLoadedSpriteCount() const { return static_cast<int32_t>(sprites_.size()); }
    int32_t GetLoadedSoundCount() const { return static_cast<int32_t>(sounds_.size()); }
    const std::vector<int32_t> &GetSpriteIds() const { return spriteIds_; }
    const std::vector<int32_t> &GetSoundIds() const { return soundIds_; }

private:
    std::vector<std::unique_ptr<XInstruction>> instructions_;
    std::vector<int32_t> spriteIds_;
    std::vector<std::unique_ptr<XSprite>> sprites_;
    std::vector<int32_t> soundIds_;
    std::vector<std::unique_ptr<XSound>> sounds_;
};

// Raises the marker through the animation's player (a TClassicAnimation only); ends the step.
class TIEventMarker : public XInstruction {
public:
    explicit TIEventMarker(int32_t marker) : marker_(marker) {}
    bool Execute(XClassicAnim &animation) override;

private:
    int32_t marker_;
};

// The preloading instructions do what their framework counterparts do; making one only adds
// its sprite or sound to the script (when there is one), so Preload loads it.
class TIPreloadPlaySound : public XIPlaySound {
public:
    TIPreloadPlaySound(int32_t soundId, TClAnimScript *script);
};

class TIPreloadSpriteIDMoveTo : public XISetSpriteIDAndMoveTo {
public:
    TIPreloadSpriteIDMoveTo(int32_t spriteId, int32_t x, int32_t y, TClAnimScript *script);
};

class TIPreloadSetSpriteID : public XISetSpriteID {
public:
    TIPreloadSetSpriteID(int32_t spriteId, TClAnimScript *script);
};

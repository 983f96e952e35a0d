#include "game/TClAnimScript.h"

#include "framework/media/XSprite.h"
#include "framework/sound/XSound.h"
#include "game/TClassicAnimation.h"

namespace {

// What the animation holds in place of a script's instruction: deleting it leaves the
// script's object alone.
class ZBorrowedInstruction : public XInstruction {
public:
    // The target is not owned and has to outlive this object.
    explicit ZBorrowedInstruction(XInstruction *target) : target_(target) {}
    bool Execute(XClassicAnim &animation) override { return target_->Execute(animation); }

private:
    XInstruction *target_;
};

} // namespace

TClAnimScript::TClAnimScript() = default;

TClAnimScript::~TClAnimScript() {
    Unload();
}

void TClAnimScript::AddInstruction(XInstruction *instruction) {
    instructions_.emplace_back(instruction);
}

void TClAnimScript::Preload() {
    // Makes repeated calls start afresh instead of adding a second set of objects.
    Unload();
    for (int32_t id : spriteIds_) {
        // An id listed twice gets two objects, as the lists are not checked for duplicates.
        sprites_.push_back(std::make_unique<XSprite>(id));
        sprites_.back()->Preload();
    }
    for (int32_t id : soundIds_) {
        sounds_.push_back(std::make_unique<XSound>(id));
        sounds_.back()->Preload();
    }
}

// The id lists stay, so Preload can load the same resources again.
void TClAnimScript::Unload() {
    sprites_.clear();
    sounds_.clear();
}

void TClAnimScript::InstallInto(TClassicAnimation *animation) {
    for (const auto &instruction : instructions_) {
        animation->Append(new ZBorrowedInstruction(instruction.get()));
    }
    animation->SetOwnsInstructions(false);
}

bool TIEventMarker::Execute(XClassicAnim &animation) {
    // On any other kind of XClassicAnim the marker is silently skipped. Notify passes on only
    // positive codes as markers.
    if (auto *own = dynamic_cast<TClassicAnimation *>(&animation)) {
        own->Notify(marker_);
    }
    return false;
}

TIPreloadPlaySound::TIPreloadPlaySound(int32_t soundId, TClAnimScript *script)
    : XIPlaySound(soundId) {
    // Only the id is recorded here; loading waits for Preload.
    if (script != nullptr) {
        script->AddSoundId(soundId);
    }
}

TIPreloadSpriteIDMoveTo::TIPreloadSpriteIDMoveTo(int32_t spriteId, int32_t x, int32_t y,
                                                 TClAnimScript *script)
    : XISetSpriteIDAndMoveTo(spriteId, x, y) {
    if (script != nullptr) {
        script->AddSpriteId(spriteId);
    }
}

TIPreloadSetSpriteID::TIPreloadSetSpriteID(int32_t spriteId, TClAnimScript *script)
    : XISetSpriteID(spriteId) {
    if (script != nullptr) {
        script->AddSpriteId(spriteId);
    }
}

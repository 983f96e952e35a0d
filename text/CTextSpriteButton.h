#pragma once
// CTextSpriteButton: a text button with three looks, normal, pressed and disabled, taken either
// from three consecutive sprite ids (id, id + 1, id + 2) or from the frames 0, 1 and 2 of an
// image group the button owns. A look is drawn into the button's own picture over black (so
// what is transparent in the sprite stays transparent); the picture takes the look's size.
// Look id 0 hides the button and leaves it 1 by 1 pixel.
//
// The picture is drawn again from the look shown whenever it has to be made again (after a
// purge), so the button never falls back to a look it no longer shows. A look whose sprite is
// missing shows the resource message and leaves the button as it was.

#include "text/CTextButtonBase.h"

#include <cstdint>
#include <memory>

class XImageGroup;
class XPixelMap;

class CTextSpriteButton : public CTextButtonBase {
public:
    CTextSpriteButton(int32_t x, int32_t y, int32_t spriteId, int32_t clickSound, int32_t command,
                      XCmdTarget *target, int32_t shortcutKey, int32_t shortcutChar);
    // Takes the group over.
    CTextSpriteButton(int32_t x, int32_t y, XImageGroup *group, int32_t spriteId,
                      int32_t clickSound, int32_t command, XCmdTarget *target, int32_t shortcutKey,
                      int32_t shortcutChar);
    ~CTextSpriteButton() override;

    int32_t ShowNormal() override { return SetState(normalId_); }
    int32_t ShowPressed() override { return SetState(pressedId_); }
    int32_t ShowDisabled() override { return SetState(disabledId_); }
    void Reset() override { ShowNormal(); }
    bool IsNormal() const override { return state_ == normalId_; }
    bool IsPressed() const override { return state_ == pressedId_; }
    bool IsDisabled() const override { return state_ == disabledId_; }

    // 0 when the look is shown already (or cannot be drawn); else draws it and answers 1.
    virtual int32_t SetState(int32_t id);

    int32_t GetState() const { return state_; }
    XImageGroup *GetImageGroup() const { return group_.get(); }

    // The picture's size for the look shown, and its drawing (used by the picture's maker).
    XPoint GetLookSize() const;
    void DrawLook(XPixelMap &map) const;

private:
    class LookMaker;

    // Looks normalLook to normalLook + 2: sprite ids, or the frames of the group when it has one.
    CTextSpriteButton(int32_t x, int32_t y, int32_t normalLook, XImageGroup *group,
                      int32_t clickSound, int32_t command, XCmdTarget *target, int32_t shortcutKey,
                      int32_t shortcutChar);

    int32_t SetSpriteState(int32_t id);
    int32_t SetGroupState(int32_t index);
    void Resize(const XPoint &size, bool hideAtZero, int32_t id);
    // Takes the state and draws its look; 1.
    int32_t Show(int32_t state);

    LookMaker *maker_ = nullptr;
    int32_t normalId_;
    int32_t pressedId_;
    int32_t disabledId_;
    int32_t state_ = -1;
    std::unique_ptr<XImageGroup> group_;
    XPoint lookSize_{1, 1};
};

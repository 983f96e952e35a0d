/*
 * Switches a button's picture between its looks. SetState passes a new look to SetSpriteState or
 * SetGroupState, which find its size; Resize then fits the picture and Show records the look and
 * draws it. The LookMaker calls back into the button for the size and drawing when the picture has
 * to be made, so lookSize_ and state_ must describe the look shown.
 */
#include "text/CTextSpriteButton.h"

#include "framework/controls/XImageGroup.h"
#include "framework/core/XApplication.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"
#include "platform/Exceptions.h"
#include "text/PixMapBitsLock.h"

#include <algorithm>

// Makes the button's picture at the size of the look shown and draws that look into it.
class CTextSpriteButton::LookMaker : public PixelMapCreator {
public:
    XPixelMap *CreatePixelMap() override {
        // There is no button yet while the base constructor runs, hence the 1 by 1 fallback.
        const XPoint size = button != nullptr ? button->GetLookSize() : XPoint(1, 1);
        return new XPixelMap(XSize(std::max(size.x, 1), std::max(size.y, 1)));
    }
    void RedrawPixelMap(XPixelMap &map) override {
        if (button != nullptr) {
            button->DrawLook(map);
        }
    }

    // Not owned; the button sets it when built and clears it when destroyed, as the maker belongs
    // to the sprite's data.
    const CTextSpriteButton *button = nullptr;
};

CTextSpriteButton::CTextSpriteButton(int32_t x, int32_t y, int32_t spriteId, int32_t clickSound,
                                     int32_t command, XCmdTarget *target, int32_t shortcutKey,
                                     int32_t shortcutChar)
    : CTextSpriteButton(x, y, spriteId, nullptr, clickSound, command, target, shortcutKey,
                        shortcutChar) {}

// The unnamed sprite id is ignored: with a group the looks are frames 0, 1 and 2.
CTextSpriteButton::CTextSpriteButton(int32_t x, int32_t y, XImageGroup *group, int32_t,
                                     int32_t clickSound, int32_t command, XCmdTarget *target,
                                     int32_t shortcutKey, int32_t shortcutChar)
    : CTextSpriteButton(x, y, 0, group, clickSound, command, target, shortcutKey, shortcutChar) {}

// Sprite id -1 asks for fresh data, so the source read back is the LookMaker passed here and the
// cast holds. A normalLook of 40 gives looks 40, 41 and 42.
CTextSpriteButton::CTextSpriteButton(int32_t x, int32_t y, int32_t normalLook, XImageGroup *group,
                                     int32_t clickSound, int32_t command, XCmdTarget *target,
                                     int32_t shortcutKey, int32_t shortcutChar)
    : CTextButtonBase(x, y, -1, new LookMaker, clickSound, command, target, shortcutKey,
                      shortcutChar),
      normalId_(normalLook), pressedId_(normalLook + 1), disabledId_(normalLook + 2),
      group_(group) {
    // The maker went to the sprite's data, which owns it.
    maker_ = static_cast<LookMaker *>(GetSprite().GetData().GetSource());
    maker_->button = this;
    SetState(normalId_);
}

CTextSpriteButton::~CTextSpriteButton() {
    // Must happen before the base destroys the sprite, so the maker cannot call into a button that
    // is going away.
    maker_->button = nullptr;
}

XPoint CTextSpriteButton::GetLookSize() const {
    return lookSize_;
}

// state_ changes only in Show, so a look that failed can be asked for again.
int32_t CTextSpriteButton::SetState(int32_t id) {
    if (state_ == id) {
        return 0;
    }
    return group_ ? SetGroupState(id) : SetSpriteState(id);
}

void CTextSpriteButton::Resize(const XPoint &size, bool hideAtZero, int32_t id) {
    lookSize_ = size;
    const XPoint now = GetSpriteSize();
    // State -1 means no look has been shown yet; it forces the first pass even at equal sizes, so
    // a button starting with look 0 gets hidden.
    if (now != size || state_ == -1) {
        Invalidate(false);
        // No redraw, because state_ still names the old look; Show draws the new one next.
        SetSpriteSize(size, false);
        if (hideAtZero && id == 0) {
            SetVisible(false);
        }
    }
}

int32_t CTextSpriteButton::SetSpriteState(int32_t id) {
    XPoint size(1, 1);
    if (id != 0) {
        try {
            // Measured before anything changes, so a missing sprite leaves size, visibility and
            // state_ untouched.
            const XSize spriteSize = XSprite(id).GetSize();
            size = XPoint(std::max(spriteSize.width, 1), std::max(spriteSize.height, 1));
        } catch (const CResourceException &) {
            // The look cannot be drawn: say so, and keep the button as it stands.
            if (XApplication *app = XApplication::GetApplication()) {
                app->ShowMessage(MissingResourceMessage(kGcdImageType, id));
            }
            return 0;
        }
    }
    // Leaving look 0 undoes its hiding; this has to precede Show, which overwrites the old state_.
    if (state_ == 0 && id != 0) {
        SetVisible(true);
    }
    Resize(size, true, id);
    return Show(id);
}

int32_t CTextSpriteButton::SetGroupState(int32_t index) {
    if (index < 0 || index > 2) {
        return 0;
    }
    const XSize frame = group_->GetSize();
    // Each side is at least 1: a frame of 0 by 20 becomes 1 by 20.
    const XPoint size = frame.width == 0 && frame.height == 0
                            ? XPoint(1, 1)
                            : XPoint(std::max(frame.width, 1), std::max(frame.height, 1));
    // Frame 0 is an ordinary look here, so it does not hide the button.
    Resize(size, false, index);
    return Show(index);
}

int32_t CTextSpriteButton::Show(int32_t state) {
    // Set first because DrawLook reads it; without a map nothing is drawn now, and the maker uses
    // this state later.
    state_ = state;
    {
        XLocker lock(sprite_);
        if (XPixelMap *map = sprite_.GetPixelMap()) {
            DrawLook(*map);
        }
    }
    Invalidate(false);
    return 1;
}

void CTextSpriteButton::DrawLook(XPixelMap &map) const {
    if (group_) {
        // Before the first look state_ is -1, and the map is left as it is.
        if (state_ >= 0 && state_ <= 2) {
            group_->DrawFrameInto(state_, map, XPoint(0, 0), 0, 0);
        }
        return;
    }
    FillPixMapRect(map, map.GetBounds(), 0, nullptr); // black, which is also transparent
    // Look 0 and the initial -1 have no sprite to draw, so the picture stays cleared.
    if (state_ <= 0) {
        return;
    }
    try {
        XSprite sprite(state_);
        sprite.Draw(0, 0, map, 1, 0, XFixed(1));
    } catch (const CResourceException &) {
        // Reported when the look was chosen; the picture stays black.
    }
}

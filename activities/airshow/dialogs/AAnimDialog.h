#pragma once
// AAnimDialog: the base of every Air Show dialog. The face is a sprite on the Air Show pane's
// animation layer; the dialog rests in its home rectangle and, while it moves in or out, draws
// only inside it. Opening posts the animate-in command (so the animation runs once Open has
// shown the face); closing runs the animate-out command at once, inside the close. The
// subclasses turn the two commands into a growth or a slide.
//
// Contents (everything the dialog draws besides its face) appear only when the dialog rests:
// ShowContents(true) after it has moved in, ShowContents(false) before it moves in or out.
//
// Every step of an animation redraws the pane at once: the animation runs inside one command
// and nothing else is served meanwhile.

#include "framework/core/XRect.h"
#include "framework/display/XAnimDialog.h"

#include <cstdint>

class FarwindPane;

class AAnimDialog : public XAnimDialog {
public:
    static constexpr int32_t kAnimateIn = 23000;
    static constexpr int32_t kAnimateOut = 23001;

    // Modal, centred in the owner pane at first; the owner is the next command handler.
    AAnimDialog(int32_t faceSpriteId, FarwindPane *owner, const XRect &home, int32_t order,
                int32_t openSound, int32_t closeSound);
    ~AAnimDialog() override;

    void Draw(XDrawer &drawer, const XRect &clip) override;
    void OnOpen() override;
    void OnClose() override;
    // Shows or hides everything the dialog draws besides its face.
    virtual void ShowContents(bool show) = 0;
    // Plays the sound once when the id is not 0.
    void PlaySoundIfSet(int32_t id);

    FarwindPane *GetOwner() const { return owner_; }
    const XRect &GetHomeRect() const { return homeRect_; }
    int32_t GetOpenSound() const { return openSound_; }
    int32_t GetCloseSound() const { return closeSound_; }
    bool IsClipping() const { return clip_ != 0; }

protected:
    // Plays a one-shot sound of the dialog.
    virtual void PlayDialogSound(int32_t id);
    // The owner pane redraws its damage to the screen now.
    void UpdateOwnerNow();

    FarwindPane *owner_;
    XRect homeRect_;
    int32_t openSound_;
    int32_t closeSound_;
    int32_t clip_ = 0;
};

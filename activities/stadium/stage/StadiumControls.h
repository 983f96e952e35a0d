#pragma once
// StadiumControls: the Stadium pane's main controls, made from the layout's table, with the two
// radio groups (free play or problems; the first or second kind) and the hint picture that shows
// beside the palette while a machine is dragged after the run started. It sets which controls
// show, which are pressable and which tips are on from the pane's state.

#include "activities/stadium/JStadiumPaneLayout.h"

#include <array>
#include <cstdint>
#include <memory>

class CToolTipManager;
class FWButton;
class FWRadioGroup;
class SlideHolder;
class StadiumModel;
class XAnimationLayer;
class XCmdTarget;
class XSpriteAnimation;

class StadiumControls {
public:
    // What the controls' states depend on beyond the model.
    struct Context {
        int32_t steps = 0;
        // A grow slide, a file dialog or the guide is open: tips go off.
        bool locked = false;
        // The child's set-up folder holds a saved set-up.
        bool setUpFound = false;
    };

    StadiumControls();
    ~StadiumControls();
    StadiumControls(const StadiumControls &) = delete;
    StadiumControls &operator=(const StadiumControls &) = delete;

    // Makes the controls in the table's order, posting to `target`, with their first states
    // and tips.
    void Make(XCmdTarget *target, XAnimationLayer *layer, CToolTipManager *tips);
    // Groups first, then the buttons.
    void Delete();

    // The control of the command; null for a command no main control has.
    FWButton *GetControl(int32_t command) const;
    FWRadioGroup *GetModeGroup() const { return modeGroup_.get(); }
    FWRadioGroup *GetKindGroup() const { return kindGroup_.get(); }
    XSpriteAnimation *GetHintSprite() const { return hintSprite_.get(); }

    // Every main control's visibility, state and tip for the state.
    void Update(const StadiumModel &model, const Context &context);
    // A grow slide, a file dialog or the guide is open: buttons keep their states, tips go off.
    static bool IsLocked(const StadiumModel &model, const SlideHolder &slide);
    // The kind radios in free play: dimmed without a kind, else the kind's selected.
    void ShowKind(int32_t kind);

private:
    void SetTip(FWButton *control, bool enabled) const;
    // On (pressable, its tip on unless locked) or off (dimmed, its tip off).
    void Set(int32_t command, bool on, bool locked) const;
    void Show(int32_t command, bool shown) const;
    // Shown and on or off, or hidden.
    void ShowSet(int32_t command, bool shown, bool on, bool locked) const;
    void UpdateModeControls(const StadiumModel &model, const Context &context);
    void UpdateRunControls(const StadiumModel &model, const Context &context);

    CToolTipManager *tips_ = nullptr;
    std::array<std::unique_ptr<FWButton>, stadiumlayout::kMainControls.size()> controls_;
    std::unique_ptr<FWRadioGroup> modeGroup_;
    std::unique_ptr<FWRadioGroup> kindGroup_;
    std::unique_ptr<XSpriteAnimation> hintSprite_;
};

#pragma once
// MAirShowPane: what the pieces of the Air Show scene (its buttons, the planes with their
// controls, the dialogs, the show files, the grow slide) ask of the pane they stand on: the pane
// itself as the target of their commands, the layer they draw in, the session's state, the
// engine, the speech, the pane's tips, its media and waits, and pausing and resuming the scene.

#include <cstdint>
#include <memory>

class AirGame;
class AirShowSession;
class AirShowSpeech;
class CToolTipManager;
class FWButton;
class FarwindPane;
class XAnimation;
class XAnimationLayer;
class XApplication;

class MAirShowPane {
public:
    virtual ~MAirShowPane() = default;

    // The pane: the target of the pieces' commands and the owner of their dialogs.
    virtual FarwindPane &GetScenePane() = 0;
    virtual XAnimationLayer *GetSceneLayer() const = 0;
    virtual AirShowSession &GetSession() = 0;
    virtual AirGame *GetGame() const = 0;
    virtual AirShowSpeech &GetSpeech() = 0;
    // None while tips are off.
    virtual CToolTipManager *GetToolTips() = 0;
    // The application the scene runs in (its messages); null when there is none.
    virtual XApplication *GetApplication() const = 0;
    // A media sequence with its done command, and a busy wait.
    virtual void PlayMedia(int32_t id, int32_t doneCommand) = 0;
    virtual void Delay(int32_t ms) = 0;
    // The scene's clock, its planes and its sounds stop, and go on.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Stops everything that moves or sounds and sends the planes home.
    virtual void StopAll() = 0;

    // Nothing happens while the pane has no tips.
    void AddTip(XAnimation *animation, int32_t textId);
    void RemoveTip(XAnimation *animation);
    void SetTipEnabled(XAnimation *animation, bool enabled);
    // Sets a button's state; its tip shows only while it is visible and `withTip` says so.
    void SetButton(FWButton *button, int32_t state, bool withTip);
    // Takes a button's tip away with it.
    template <class T> void DeleteButton(std::unique_ptr<T> &button) {
        if (button) {
            RemoveTip(button.get());
        }
        button.reset();
    }
};

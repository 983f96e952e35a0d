#pragma once
// XPaneLayer: the top of a layer pane's stack, and the timer that drives it. Its timer has a
// period of 0, so every poll of the timers ticks it: the animations that are due step, the
// damaged areas are composed bottom-up through the buffers, and what changed is invalidated in
// the window, whose paint copies the top buffer to the screen. A tick with no damage only
// steps. The loop need not wake for it while nothing waits to be composed and no animation is
// due (GetMsUntilDue).
//
// It also keeps the pane damage: where the layer pane's child panes must be painted again into
// the top buffer, because the stack was composed there (at first, the whole pane).

#include "framework/core/XTimer.h"
#include "framework/display/XLayer.h"
#include "framework/media/XRectListDamage.h"

#include <memory>

class XLayerPane;

class XPaneLayer : public XLayer, public XTimer {
public:
    explicit XPaneLayer(XLayerPane *pane);
    ~XPaneLayer() override;

    // The layer below draws; nothing without one.
    void Draw(XDrawer &drawer, const XDamage &damage) override;
    XLayerPane *GetPane() override { return pane_; }
    void RedrawDamage() override;
    // The tick: step, compose and invalidate, and repaint at once when asked.
    void Fire() override;
    // Due at every poll while damage waits; otherwise once the next animation step is due, and
    // never while nothing is scheduled: a still pane lets the loop sleep.
    uint32_t GetMsUntilDue(uint32_t now) override;
    virtual std::unique_ptr<XDamage> NewDamage();

    // Paints the child panes into the drawer wherever the stack was composed since the last
    // time, then forgets that damage.
    void DrawPanes(XDrawer &drawer);

    int32_t GetUpdateAtOnce() const { return updateAtOnce_; }
    void SetUpdateAtOnce(int32_t flag) { updateAtOnce_ = flag; }
    const XRectListDamage &GetPaneDamage() const { return paneDamage_; }

private:
    XLayerPane *pane_;
    XRectListDamage paneDamage_;
    int32_t updateAtOnce_ = 0;
};

#pragma once
// XLayerPane: a pane whose picture is composed from a stack of layers (see XLayer), each with
// its own off-screen pixel map, and repainted only where something changed.
//
// The pane owns its pane layer (XPaneLayer), the timer that composes damage on every poll, and
// through it the stack hung below by SetLayerStack. Invalidating the pane adds damage to the
// top layer of the stack and composes at once; the composed areas are invalidated in the parent
// pane or the window. Painting the pane paints its child panes into the top buffer where the
// stack changed, then copies the top buffer to the screen.
//
// Stream form: that of XPane, under the class code 'LarP'.

#include "framework/core/FourCharCode.h"
#include "framework/display/XPane.h"

#include <memory>

class XBufferedLayer;
class XDamage;
class XLayer;
class XPaneLayer;
class XPixelMap;

inline constexpr uint32_t kLayerPaneID = MakeFourCharCode("PixM");
inline constexpr uint32_t kLayerPaneClass = MakeFourCharCode("LarP");

class XLayerPane : public XPane {
public:
    XLayerPane(XPane *parent, const XRect &bounds);
    explicit XLayerPane(XInStream *stream);
    // Deletes the pane layer and the stack below it, then the child panes.
    ~XLayerPane() override;

    uint32_t GetClassCode() const override { return kLayerPaneClass; }
    void ReadFrom(XInStream &stream) override;

    // The pane's own drawing without the child loop: the children are painted into the top
    // buffer instead.
    void Draw(XDrawer &drawer, const XRect *rect) override;
    // Composes the damage now, then repaints the window.
    void Update() override;
    void DrawContent(XDrawer &drawer, const XRect *rect) override;
    int InvalidateRect(const XRect &rect, int erase) override;
    // Composes first, so the press meets what the child sees, then offers it down the stack.
    int HandleMouseDown(const XEvent &event) override;
    // Damage in this pane's coordinates, invalidated in the parent (or the window).
    virtual void InvalidateDamage(const XDamage &damage);

    // Hangs the layer under the pane layer and damages everything; the previous top is
    // detached, not deleted (its owner deletes it).
    void SetLayerStack(XLayer *top);
    XLayer *GetLayerStack() const { return stackTop_; }
    XPaneLayer *GetPaneLayer() const { return paneLayer_.get(); }
    // The top buffered layer's buffer.
    XPixelMap *GetScreenBuffer();
    // Ticks the pane layer now.
    void FlushDamage();
    void SetUpdateAtOnce(int32_t flag);
    int32_t GetUpdateAtOnce() const;

protected:
    // What a subclass adds to the stream form; nothing here.
    virtual void ReadLayerPaneData(XInStream &stream);

private:
    std::unique_ptr<XPaneLayer> paneLayer_;
    XLayer *stackTop_ = nullptr;
};

// Makes an XLayerPane from a stream under the class code 'LarP'.
class LayerPaneClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    // Installs this creator as the object registry's stock creator for 'LarP'.
    static void Install();
};

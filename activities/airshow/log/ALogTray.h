#pragma once
// ALogTray: the picture of one flight log row: a frame with up to six plane tiles side by side
// and one action tile, and the mark of the row's command once flown (flown, refused, cut
// short), whose picture the log keeps. The tiles stand on the log's layer; a layer that goes first
// deletes them itself.

#include "framework/display/XSpriteAnimation.h"

#include <array>
#include <cstdint>
#include <memory>

class MFlightLog;

class ALogTray : public XSpriteAnimation {
public:
    static constexpr int32_t kFrame = 600203;
    static constexpr int32_t kLiftedFrame = 600202;
    static constexpr int32_t kOrder = 5001;
    static constexpr int32_t kLiftedOrder = 5006;
    static constexpr int32_t kTileOrder = 5002;
    static constexpr int32_t kLiftedTileOrder = INT32_MAX - 999;
    static constexpr int32_t kTrayOffset = 9;
    static constexpr int32_t kActionOffset = 155;
    // PressAt's answers.
    enum Press : int32_t { kOutside = -1, kOnTray = 0, kTookTile = 2, kOnTile = 3 };

    explicit ALogTray(MFlightLog *log);
    ~ALogTray() override;

    void Draw(XDrawer &drawer, const XRect &clip) override;
    void SetLayer(XAnimationLayer *layer, bool attached) override;
    // The tiles show and hide with the tray.
    void SetVisible(bool visible) override;

    void LayOutTiles();
    void MoveToRowTop(int32_t y);
    // Plane tile codes 1-6.
    void AddPlaneTile(int32_t code);
    void SetActionTile(int32_t code);
    void SetLifted(bool lifted);
    // In a test only the answer is given; a real press takes the tile under the point out.
    int32_t PressAt(const XEvent &event, bool test);

    bool HasPlane(int32_t plane) const;
    int32_t GetActionCode() const { return actionCode_; }
    int32_t GetMark() const { return mark_; }
    void SetMark(int32_t mark);
    bool IsLifted() const { return lifted_ != 0; }
    XSpriteAnimation *GetPlaneTile(int32_t plane) const {
        return planes_.at(static_cast<size_t>(plane)).get();
    }
    XSpriteAnimation *GetActionTile() const { return action_.get(); }

private:
    XSpriteAnimation *MakeTile(int32_t code);
    template <typename Fn> void ForEachTile(Fn fn);

    MFlightLog *log_;
    std::array<std::unique_ptr<XSpriteAnimation>, 6> planes_;
    std::unique_ptr<XSpriteAnimation> action_;
    int32_t actionCode_ = 21;
    int32_t lifted_ = 0;
    int32_t mark_ = 0;
};

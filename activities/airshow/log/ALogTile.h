#pragma once
// ALogTile: one tile of the flight log's palette. Pressed, it lends its drag picture to a
// sprite that follows the mouse; released over a row, the row takes the tile's code. A tile
// taken out of a row travels the same way, from where it stood in the row.
//
// Tile codes: 0 refuel, 1-6 planes 1-6, 7-10 levels 0-3, 11-19 tricks 0-8, 20 trick 9 (no
// palette tile), 21 no action.

#include "activities/airshow/log/MLogTile.h"
#include "framework/display/XSpriteAnimation.h"

#include <cstdint>
#include <memory>

class MFlightLog;

struct ALogTileDescriptor {
    int32_t palette = 0;
    int32_t drag = 0;
    int32_t tray = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// Numbers above 20 give 21 (no action).
int32_t LogTileCode(int32_t number);
// The descriptor of a palette code 0-19 from table A (unlimited fuel) or B (limited fuel); an
// empty one for any other code.
ALogTileDescriptor LogTileDescriptor(int32_t code, bool tableB);

class ALogTile : public XSpriteAnimation, public MLogTile {
public:
    static constexpr int32_t kPaletteCount = 20;
    static constexpr int32_t kRefuel = 0;
    static constexpr int32_t kFirstPlane = 1;
    static constexpr int32_t kLastPlane = 6;
    static constexpr int32_t kFirstLevel = 7;
    static constexpr int32_t kFirstTrick = 11;
    static constexpr int32_t kLastAction = 20;
    static constexpr int32_t kNoAction = 21;
    static constexpr int32_t kOrder = 5002;

    ALogTile(MFlightLog *log, int32_t code, const ALogTileDescriptor &descriptor);
    ~ALogTile() override;

    bool HandleMouseDown(const XEvent &event) override;
    void SetLayer(XAnimationLayer *layer, bool attached) override;

    // Lifts the drag picture at `from` and follows the press; false while tiles may not move.
    bool BeginDrag(const XEvent &event, const XPoint &from);
    // The drag picture put away; the log places the tile under the release.
    void Drop(const XEvent &event) override;

    int32_t GetCode() const { return code_; }
    const ALogTileDescriptor &GetDescriptor() const { return descriptor_; }
    XSpriteAnimation *GetDragSprite() const { return dragSprite_.get(); }

private:
    MFlightLog *log_;
    int32_t code_;
    std::unique_ptr<XSpriteAnimation> dragSprite_;
    ALogTileDescriptor descriptor_;
};

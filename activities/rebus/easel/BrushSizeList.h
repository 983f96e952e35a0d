#pragma once
// BrushSizeList: the easel's brush-size list, which opens beside the size button with the
// current size highlighted and posts its command when the child picks a row. While it shows the
// size button stays pressed and the canvas cursor is off.

#include "framework/core/XRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class CStickerPopup;
class FWButton;
class XAnimationLayer;
class XCmdTarget;

class BrushSizeList {
public:
    // The list's pictures, the command it posts to `target` and its drawing order.
    BrushSizeList(XAnimationLayer *layer, XCmdTarget *target, int32_t listImage,
                  int32_t highlightImage, int32_t command, int32_t order);
    ~BrushSizeList();
    BrushSizeList(const BrushSizeList &) = delete;
    BrushSizeList &operator=(const BrushSizeList &) = delete;

    // Presses `button` and opens the list beside it with `size` (1 to 4) highlighted; nothing
    // while it is open.
    void Open(FWButton &button, int16_t size);
    // The size picked from the open list (1 to 4); 0 when none was.
    int16_t GetChosen() const;
    // Takes the list away, releases `button` and turns the canvas cursor back on.
    void Close(FWButton &button);
    // Takes the list away and nothing else (the easel is going).
    void Discard();

    bool IsOpen() const { return popup_ != nullptr; }
    CStickerPopup *GetPopup() const { return popup_.get(); }

private:
    XAnimationLayer *layer_;
    XCmdTarget *target_;
    int32_t listImage_;
    int32_t highlightImage_;
    int32_t command_;
    int32_t order_;
    std::vector<XRect> rows_;
    std::unique_ptr<CStickerPopup> popup_;
};

#pragma once
// MArtistEasle: what the easel's picture cell asks of the easel around it: the tool, colour and
// brush the child chose, and the buttons that follow the state of the pictures.

#include <cstdint>

class PaintBrush;

class MArtistEasle {
public:
    virtual ~MArtistEasle() = default;

    // 1 to 10 (pencil, rectangle, oval, fill, brush, none, eraser, text, line, drag).
    virtual int16_t GetTool() const = 0;
    virtual uint8_t GetColor() const = 0;
    virtual int16_t GetBrushSize() const = 0;
    virtual int16_t GetEraserWidth() const = 0;
    virtual PaintBrush *GetBrush() const = 0;

    virtual void EnableDone() = 0;
    virtual void DisableDone() = 0;
    virtual void EnablePaste() = 0;
    // The undo button shows undo and becomes active.
    virtual void ShowUndo() = 0;
    // The undo button swaps between undo and redo.
    virtual void ToggleUndoRedo() = 0;
};

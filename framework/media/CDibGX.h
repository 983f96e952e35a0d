#pragma once
// Off-screen buffers placed somewhere: CDibGX adds a position (where the buffer is drawn and
// hit-tested) and a tag; CDibBuffer, a CDibGX with the system's button-face colour as its
// background, is the composing buffer of the adult options' custom scroll bar.

#include "framework/media/CDibG.h"

class CDibGX : public CDibG {
public:
    // A buffer with a header, at (0, 0).
    explicit CDibGX(int32_t tag = 0);

    // (position, position + size).
    XRect GetBounds() const override;
    const XPoint &GetPosition() const { return position_; }
    void SetPosition(const XPoint &position) { position_ = position; }
    int32_t GetTag() const { return tag_; }

    // The program's bitmap resource "#number".
    void LoadDibResource(int32_t number, CPalId *palette);

    // Whether the point lies on the buffer at its position; with the pixel test, only where the
    // pixel is not 0.
    bool HitTest(int32_t x, int32_t y, bool pixelTest) const;
    // The same with the buffer moved by the offset.
    bool HitTestAt(int32_t x, int32_t y, int32_t offsetX, int32_t offsetY, bool pixelTest) const;

    // Draws at position + offset with the buffer's palette selected and realised, then puts the
    // DC's palette back.
    int32_t DrawWithPalette(platform::DeviceContext *dc, int32_t offsetX, int32_t offsetY);
    int32_t DrawAtOffset(platform::DeviceContext *dc, int32_t offsetX, int32_t offsetY);

private:
    XPoint position_;
    int32_t tag_ = 0;
};

class CDibBuffer : public CDibGX {
public:
    CDibBuffer();
    XRGBColor GetBackgroundColor() const { return background_; }

private:
    XRGBColor background_;
};

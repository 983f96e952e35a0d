#pragma once
// EmbedSprite ("sprt"): a sprite picture in the flow of a text, drawn unscaled. A sprite id that
// names no picture shows the resource message once and leaves an object of no size, so the text
// and its box go on without it.

#include "text/EmbedObj.h"

#include <memory>

class XSprite;

class EmbedSprite : public EmbedObj {
public:
    // The reader's empty object.
    EmbedSprite();
    EmbedSprite(int32_t spriteId, int16_t horizontalOffset, int16_t descent);
    ~EmbedSprite() override;

    void Read(const CTextBuffer &content, int32_t &position) override;
    void Write(CTextBuffer &out) const override;
    void GetSize(XPoint &size) const override;
    void Draw(const XPoint &topLeft, const XPoint &origin, XPixelMap &target,
              const XRect *clip) override;

    int32_t GetSpriteId() const { return spriteId_; }
    bool HasSprite() const { return sprite_ != nullptr; }

private:
    void TakeSprite(int32_t id);

    int32_t spriteId_ = 0;
    std::unique_ptr<XSprite> sprite_;
};

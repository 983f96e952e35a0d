#pragma once
// EmbedTextBox ("tbox"): a whole text box (or other text sprite) standing in the flow of a text,
// as the activities put answer fields and buttons into problem texts. It lives in the layer;
// drawing moves it to its place, and its box raises, orders and shows it with itself. Its
// markup is the box's description (CTextBoxDesc).

#include "text/EmbedObj.h"

#include <memory>

class CTextSpriteAnimation;

class EmbedTextBox : public EmbedObj {
public:
    // The reader's empty object.
    EmbedTextBox();
    // Takes the sprite.
    EmbedTextBox(CTextSpriteAnimation *sprite, int16_t horizontalOffset, int16_t descent);
    ~EmbedTextBox() override;

    void Read(const CTextBuffer &content, int32_t &position) override;
    void Write(CTextBuffer &out) const override;
    void GetSize(XPoint &size) const override;
    void Draw(const XPoint &topLeft, const XPoint &origin, XPixelMap &target,
              const XRect *clip) override;
    XAnimation *GetLayerObject() const override;
    int32_t LivesInLayer() const override { return 1; }

    virtual bool HasSprite() const { return sprite_ != nullptr; }
    // Deletes the old sprite.
    virtual void SetSprite(CTextSpriteAnimation *sprite);
    virtual CTextSpriteAnimation *GetSprite() const { return sprite_.get(); }
    virtual int32_t IsTextBox() const { return 1; }

private:
    std::unique_ptr<CTextSpriteAnimation> sprite_;
};

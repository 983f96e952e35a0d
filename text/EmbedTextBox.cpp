/*
 * Embeds a text sprite that the object owns. Read builds a CTextBox from its description, Write
 * turns one back into markup, and Draw only positions the sprite, leaving the pixel map and clip
 * unused.
 */
#include "text/EmbedTextBox.h"

#include "text/CTextBox.h"
#include "text/CTextBoxDesc.h"

namespace {

const uint32_t kTextBoxKind = MakeFourCharCode("tbox");

} // namespace

EmbedTextBox::EmbedTextBox() = default;

EmbedTextBox::EmbedTextBox(CTextSpriteAnimation *sprite, int16_t horizontalOffset, int16_t descent)
    : EmbedObj(kTextBoxKind, horizontalOffset, descent), sprite_(sprite) {}

EmbedTextBox::~EmbedTextBox() = default;

void EmbedTextBox::Read(const CTextBuffer &content, int32_t &position) {
    EmbedObj::Read(content, position);
    const CTextBoxDesc desc(content, position);
    SetSprite(new CTextBox(desc));
}

void EmbedTextBox::Write(CTextBuffer &out) const {
    EmbedObj::Write(out);
    // A null sprite or one that is not a CTextBox fails the cast, and only the base part is
    // written.
    if (const auto *box = dynamic_cast<const CTextBox *>(sprite_.get())) {
        CTextBoxDesc(*box).WriteDesc(out);
    }
}

void EmbedTextBox::GetSize(XPoint &size) const {
    size = sprite_ != nullptr ? sprite_->GetSpriteSize() : XPoint();
}

void EmbedTextBox::Draw(const XPoint &topLeft, const XPoint &origin, XPixelMap &, const XRect *) {
    if (sprite_ != nullptr) {
        sprite_->MoveTo(topLeft + origin);
    }
}

XAnimation *EmbedTextBox::GetLayerObject() const {
    return sprite_.get();
}

// Takes ownership; pointers handed out earlier by GetLayerObject or GetSprite to the old sprite
// are dead after this.
void EmbedTextBox::SetSprite(CTextSpriteAnimation *sprite) {
    sprite_.reset(sprite);
}

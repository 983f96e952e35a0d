/*
 * Supplies the shared behaviour of embedded objects. Read and Write handle the leading tag, and
 * derived kinds call them first and then continue with their own fields. The layer methods act
 * through GetLayerObject, so a kind that returns none ignores them.
 */
#include "text/EmbedObj.h"

#include "framework/display/XAnimation.h"
#include "framework/display/XAnimationLayer.h"
#include "text/CTextBuffer.h"
#include "text/CTextScanner.h"

EmbedObj::EmbedObj() = default;

// An object built in code is ready at once, while an empty one becomes ready in Read.
EmbedObj::EmbedObj(uint32_t kind, int16_t horizontalOffset, int16_t descent)
    : kind_(kind), kindNumber_(1), horizontalOffset_(horizontalOffset), descent_(descent),
      ready_(1) {}

void EmbedObj::Read(const CTextBuffer &content, int32_t &position) {
    CTextBuffer copy(content);
    CTextScanner scanner(&copy, nullptr, 0);
    CTextBuffer tag;
    // Moves position past the tag, which is where a derived Read picks up.
    scanner.ReadToken(position, tag, ' ', 1, 1);
    kind_ = tag.GetFourCharCode();
    ready_ = 1;
}

void EmbedObj::Write(CTextBuffer &out) const {
    CTextBuffer tag;
    tag.SetFourCharCode(kind_);
    out += tag;
    out += ' ';
}

void EmbedObj::GetSize(XPoint &size) const {
    size = XPoint(0, 0);
}

void EmbedObj::BringToFront() {
    XAnimation *animation = GetLayerObject();
    // Raising is the layer's work, so an animation that is in no layer is left alone.
    if (animation != nullptr && animation->GetLayer() != nullptr) {
        animation->GetLayer()->BringToFront(animation);
    }
}

void EmbedObj::SetOrder(int32_t order) {
    if (XAnimation *animation = GetLayerObject()) {
        animation->SetOrder(order);
    }
}

void EmbedObj::SetVisible(bool visible) {
    if (XAnimation *animation = GetLayerObject()) {
        animation->SetVisible(visible);
    }
}

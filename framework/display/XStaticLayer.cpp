/*
 * Keeps static sprites in one list whose index 0 is the front. Searches walk it forwards, so the
 * first accepted sprite is the front-most, while drawing walks it backwards, so nearer sprites
 * paint over farther ones. AddSprite refuses null and sprites already listed, and the reordering
 * methods take a sprite out before putting it back, so no pointer appears twice.
 */
#include "framework/display/XStaticLayer.h"

#include "framework/core/XEvent.h"
#include "framework/display/XDrawStaticFunctor.h"
#include "framework/display/XStaticMouseDownFilter.h"

#include <algorithm>

XStaticLayer::XStaticLayer(XLayerPane &pane, bool isScreen, XLayer *below, XLayer *above)
    : XBufferedLayer(pane, isScreen, below, above) {
    kind_ = kStaticLayerKind;
}

XStaticLayer::XStaticLayer(const XSize &size, XLayer *below, XLayer *above)
    : XBufferedLayer(size, below, above) {
    kind_ = kStaticLayerKind;
}

XStaticLayer::~XStaticLayer() {
    // Each sprite leaves the list from its own destructor.
    while (!sprites_.empty()) {
        XStaticSprite *sprite = sprites_.back();
        delete sprite;
        // Normally the sprite's destructor has already called RemoveSprite. A pointer still at the
        // back is dropped here, so the loop ends and no sprite is deleted twice.
        if (!sprites_.empty() && sprites_.back() == sprite) {
            sprites_.pop_back();
        }
    }
}

int32_t XStaticLayer::IndexOf(const XStaticSprite *sprite) const {
    const auto it = std::find(sprites_.begin(), sprites_.end(), sprite);
    return it == sprites_.end() ? -1 : static_cast<int32_t>(it - sprites_.begin());
}

void XStaticLayer::AddSprite(XStaticSprite *sprite) {
    if (sprite != nullptr && IndexOf(sprite) < 0) {
        sprites_.insert(sprites_.begin(), sprite);
    }
}

void XStaticLayer::RemoveSprite(XStaticSprite *sprite) {
    const int32_t index = IndexOf(sprite);
    if (index >= 0) {
        sprites_.erase(sprites_.begin() + index);
    }
}

void XStaticLayer::BringSpriteToFront(XStaticSprite *sprite) {
    if (IndexOf(sprite) > 0) {
        RemoveSprite(sprite);
        sprites_.insert(sprites_.begin(), sprite);
    }
}

void XStaticLayer::PlaceSpriteBehind(XStaticSprite *sprite, XStaticSprite *other) {
    if (IndexOf(sprite) < 0 || sprite == other) {
        return;
    }
    RemoveSprite(sprite);
    // Looked up after the removal, which shifts later entries: with A, B, C, placing A behind C
    // leaves B, C, finds C at 1 and inserts at 2, giving B, C, A.
    const int32_t otherIndex = other != nullptr ? IndexOf(other) : -1;
    if (otherIndex >= 0) {
        sprites_.insert(sprites_.begin() + otherIndex + 1, sprite);
    } else {
        sprites_.push_back(sprite);
    }
}

XStaticSprite *XStaticLayer::FindSpriteAt(const XPoint &point, XStaticHitTestFilter *filter) {
    XStaticHitTestFilter &use = filter != nullptr ? *filter : GetHitTestFilter();
    // A filter can run a sprite's press handler, which may change the list. The loop therefore
    // walks a copy, and IndexOf skips sprites that have left since.
    const std::vector<XStaticSprite *> snapshot = sprites_;
    for (XStaticSprite *sprite : snapshot) {
        if (IndexOf(sprite) >= 0 && use.Accept(*sprite, point)) {
            return sprite;
        }
    }
    return nullptr;
}

XStaticHitTestFilter &XStaticLayer::GetHitTestFilter() {
    if (!hitFilter_) {
        hitFilter_ = std::make_unique<XStaticHitTestFilter>();
    }
    return *hitFilter_;
}

void XStaticLayer::SetHitTestFilter(std::unique_ptr<XStaticHitTestFilter> filter) {
    hitFilter_ = std::move(filter);
}

XStaticSprite *XStaticLayer::GetSpriteByIndex(int32_t index) const {
    if (index < 0 || index >= GetSpriteCount()) {
        return nullptr;
    }
    return sprites_[static_cast<size_t>(index)];
}

int XStaticLayer::HandleMouseDown(const XEvent &event) {
    XStaticMouseDownFilter filter(GetHitTestFilter(), event);
    // The search itself delivers the press, so its result is only compared with null: the handler
    // may have destroyed the sprite.
    if (FindSpriteAt(event.GetWhere(), &filter) != nullptr) {
        return 1;
    }
    return XLayer::HandleMouseDown(event);
}

void XStaticLayer::DrawContent(const XDamage &damage) {
    if (buffer_ == nullptr) {
        return;
    }
    for (auto it = sprites_.rbegin(); it != sprites_.rend(); ++it) {
        XDrawStaticFunctor draw(*buffer_, **it);
        damage.ForEachRect(draw);
    }
}

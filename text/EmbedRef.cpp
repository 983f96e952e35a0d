/*
 * Gives a text or a text box its own handle on an embedded object, with name, key, margins and
 * drawn place kept per reference. The object sits behind a counted holder: each constructor makes
 * a holder or adds to a shared one, so the destructor can release without a null test.
 */
#include "text/EmbedRef.h"

#include "framework/core/XEvent.h"
#include "text/EmbedCount.h"
#include "text/EmbedObj.h"

EmbedRef::EmbedRef() : holder_(new EmbedCount(nullptr)) {}

EmbedRef::EmbedRef(EmbedObj *object, const CTextBuffer *name, int32_t key, const XRect *margins)
    : holder_(new EmbedCount(object)) {
    if (name != nullptr) {
        GetName() = *name;
    }
    SetKey(key);
    if (margins != nullptr) {
        marginLeft_ = static_cast<int16_t>(margins->left);
        marginRight_ = static_cast<int16_t>(margins->right);
        marginTop_ = static_cast<int16_t>(margins->top);
        marginBottom_ = static_cast<int16_t>(margins->bottom);
    }
}

// The placement kind and drawn position are not taken over; the copy starts with the defaults.
EmbedRef::EmbedRef(const EmbedRef &other) : CLink(), MEmbeddedObjectRef(), holder_(other.holder_) {
    holder_->AddRef();
    GetName() = other.GetName();
    SetKey(other.GetKey());
    marginLeft_ = other.marginLeft_;
    marginRight_ = other.marginRight_;
    marginTop_ = other.marginTop_;
    marginBottom_ = other.marginBottom_;
}

// Changes only the holder; name, key and margins stay. The new holder is counted before the old
// one is let go, and equal holders, self-assignment included, are left alone.
EmbedRef &EmbedRef::operator=(const EmbedRef &other) {
    if (holder_ != other.holder_) {
        other.holder_->AddRef();
        holder_->Release();
        holder_ = other.holder_;
    }
    return *this;
}

EmbedRef::~EmbedRef() {
    holder_->Release();
}

EmbedObj *EmbedRef::GetObject() const {
    return holder_->GetObject();
}

XRect EmbedRef::GetMargins() const {
    return XRect(marginLeft_, marginTop_, marginRight_, marginBottom_);
}

// The cast is unchecked, so the node's object must be an EmbedRef. Assignment covers just the
// holder, hence the field copies after it.
void EmbedRef::SetNode(const XEmbeddedNode *node) {
    const auto *other = node != nullptr ? static_cast<const EmbedRef *>(node->object) : nullptr;
    if (other == nullptr || other == this) {
        return;
    }
    *this = *other;
    GetName() = other->GetName();
    SetKey(other->GetKey());
    placementKind_ = other->placementKind_;
    drawnPosition_ = other->drawnPosition_;
    marginLeft_ = other->marginLeft_;
    marginRight_ = other->marginRight_;
    marginTop_ = other->marginTop_;
    marginBottom_ = other->marginBottom_;
}

int32_t EmbedRef::HandleMouseDown(const XEvent &event) {
    EmbedObj *object = GetObject();
    if (object == nullptr || object->LivesInLayer() != 0) {
        return 0;
    }
    XPoint size;
    object->GetSize(size);
    const XRect place(drawnPosition_.x, drawnPosition_.y, drawnPosition_.x + size.x,
                      drawnPosition_.y + size.y);
    if (!place.Contains(event.GetWhere())) {
        return 0;
    }
    // Drawn at (20, 10), a press at (25, 14) reaches the object as (5, 4).
    XEvent local = event;
    local.SetWhere(event.GetWhere() - drawnPosition_);
    return object->HandleMouseDown(local);
}

#include "text/EmbedRef.h"

#include "text/EmbedCount.h"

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

EmbedRef::EmbedRef(const EmbedRef &other) : CLink(), holder_(other.holder_) {
    holder_->AddRef();
    GetName() = other.GetName();
    SetKey(other.GetKey());
    marginLeft_ = other.marginLeft_;
    marginRight_ = other.marginRight_;
    marginTop_ = other.marginTop_;
    marginBottom_ = other.marginBottom_;
}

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

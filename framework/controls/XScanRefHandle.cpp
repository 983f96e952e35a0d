/*
 * Shares one heap-allocated target among handles through a separately allocated count. The
 * constructors for animations, sprites and panes wrap their argument in the matching kind of
 * target and delegate to the first constructor, so counting starts in one place. An empty handle
 * has neither target nor count.
 */
#include "framework/controls/XScanRefHandle.h"

#include "framework/controls/XScanAnimationRef.h"
#include "framework/controls/XScanPaneRef.h"
#include "framework/controls/XScanSequenceAnimationRef.h"
#include "framework/controls/XScanStaticSpriteRef.h"

XScanRefHandle::XScanRefHandle(XScanObjectRef *target) : target_(target) {
    if (target_ != nullptr) {
        try {
            count_ = new int32_t(1);
        } catch (...) {
            // No destructor runs for a handle whose constructor throws, so the target taken over
            // has to be deleted here.
            delete target_;
            throw;
        }
    }
}

XScanRefHandle::XScanRefHandle(XAnimation *animation)
    : XScanRefHandle(static_cast<XScanObjectRef *>(new XScanAnimationRef(animation))) {}

XScanRefHandle::XScanRefHandle(XSequenceAnimation *animation)
    : XScanRefHandle(static_cast<XScanObjectRef *>(new XScanSequenceAnimationRef(animation))) {}

XScanRefHandle::XScanRefHandle(XStaticSprite *sprite)
    : XScanRefHandle(static_cast<XScanObjectRef *>(new XScanStaticSpriteRef(sprite))) {}

XScanRefHandle::XScanRefHandle(XBasicPane *pane)
    : XScanRefHandle(static_cast<XScanObjectRef *>(new XScanPaneRef(pane))) {}

XScanRefHandle::XScanRefHandle(const XScanRefHandle &other)
    : target_(other.target_), count_(other.count_) {
    if (count_ != nullptr) {
        ++*count_;
    }
}

XScanRefHandle &XScanRefHandle::operator=(const XScanRefHandle &other) {
    if (this != &other) {
        // Counted up before Release: if both handles share a target with count 2, it goes to 3 and
        // back to 2 and never touches zero.
        if (other.count_ != nullptr) {
            ++*other.count_;
        }
        Release();
        target_ = other.target_;
        count_ = other.count_;
    }
    return *this;
}

XScanRefHandle::~XScanRefHandle() {
    Release();
}

void XScanRefHandle::Release() {
    if (count_ != nullptr && --*count_ == 0) {
        delete target_;
        delete count_;
    }
    // Cleared even when other handles remain, so a second Release, or the destructor after one,
    // counts nothing down twice.
    target_ = nullptr;
    count_ = nullptr;
}

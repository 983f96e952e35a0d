#pragma once
// XScanRefHandle: a counted handle on a scan target. Copies share the target; the last one to
// go deletes it. Two handles are equal when they hold the same target.

#include "framework/controls/XScanObjectRef.h"

#include <cstdint>

class XAnimation;
class XBasicPane;
class XSequenceAnimation;
class XStaticSprite;

class XScanRefHandle {
public:
    XScanRefHandle() = default;
    // Takes the target over.
    explicit XScanRefHandle(XScanObjectRef *target);
    explicit XScanRefHandle(XAnimation *animation);
    // A sequence animation is shown at its tracks.
    explicit XScanRefHandle(XSequenceAnimation *animation);
    explicit XScanRefHandle(XStaticSprite *sprite);
    explicit XScanRefHandle(XBasicPane *pane);
    XScanRefHandle(const XScanRefHandle &other);
    XScanRefHandle &operator=(const XScanRefHandle &other);
    ~XScanRefHandle();

    bool operator==(const XScanRefHandle &other) const { return target_ == other.target_; }
    XScanObjectRef *Get() const { return target_; }
    XScanObjectRef *operator->() const { return target_; }
    bool IsEmpty() const { return target_ == nullptr; }
    void Release();

private:
    XScanObjectRef *target_ = nullptr;
    int32_t *count_ = nullptr;
};

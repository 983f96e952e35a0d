#pragma once
// EmbedCount: the one counted holder of an embedded object. Every EmbedRef that shows the
// object holds one reference; the last release deletes the holder and the object with it.

#include "framework/core/XReferenceCounted.h"

class EmbedObj;

class EmbedCount : public XReferenceCounted {
public:
    // Takes the object (may be null); the count starts at 1.
    explicit EmbedCount(EmbedObj *object);
    ~EmbedCount() override;

    EmbedObj *GetObject() const { return object_; }

private:
    EmbedObj *object_;
};

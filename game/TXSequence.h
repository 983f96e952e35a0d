#pragma once
// TXSequence: the 'ANIM' sequence record the media players load, with an estimate of the memory
// it holds.

#include "framework/display/XSequence.h"

class TXSequence : public XSequence {
public:
    // Reads the resource (type, id); a missing resource fails as XSequence does.
    TXSequence(uint32_t type, int32_t id, int32_t alternateID);

    // The resource's bytes plus 60 (4 + 8 + 48) for each sprite or sound it refers to, counted
    // once the sequence has been preloaded.
    virtual int64_t GetMemorySize() const;

private:
    int32_t dataSize_ = 0;
};

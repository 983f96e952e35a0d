#pragma once
// MTakeReceiver: where the recorder's callback hands a finished take (the sound dialog). The
// callback aims a safe pointer at it, so a take that arrives after it is gone is dropped.

#include "framework/core/MSafePtrTarget.h"

#include <memory>

class XMemorySound;

class MTakeReceiver : public MSafePtrTarget {
public:
    // A finished take (none when it could not be read).
    virtual void OnTake(std::unique_ptr<XMemorySound> take) = 0;
};

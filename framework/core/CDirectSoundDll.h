#pragma once
// CDirectSoundDll: the direct sound-output library ("DSound"). Linux has none, so CanCreate
// answers false unless a library of that name with its creation entry point turns up.

#include "framework/core/CDllWrapper.h"

class CDirectSoundDll : public CDllWrapper {
public:
    explicit CDirectSoundDll(bool loadNow);

    // False on the 3.x host's 32-bit layer, or when the library is missing or won't load;
    // otherwise whether "DirectSoundCreate" makes an object (which is released again).
    bool CanCreate();
};

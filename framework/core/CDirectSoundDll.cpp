/*
 * Tests for usable sound output by actually creating an object through the library's entry point
 * and releasing it at once. The library itself stays loaded in the wrapper afterwards.
 */
#include "framework/core/CDirectSoundDll.h"

#include "framework/core/XSysInfo.h"

#include <cstdint>

namespace {

// The created object's interface: only its reference release (third slot) is called.
struct IDirectSoundObject {
    // The declaration order fixes the call slots, so the two unused methods must stay ahead of
    // Release.
    virtual long QueryInterface(const void *, void **) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    // Protected so that nobody deletes the object; it is given up through Release.
    ~IDirectSoundObject() = default;
};

using DirectSoundCreateFn = long (*)(const void *device, IDirectSoundObject **object, void *outer);

} // namespace

CDirectSoundDll::CDirectSoundDll(bool loadNow) : CDllWrapper("DSound", loadNow) {}

bool CDirectSoundDll::CanCreate() {
    if (XSysInfo().IsWin32s() || !IsAvailable() || !Load()) {
        return false;
    }
    auto *create = reinterpret_cast<DirectSoundCreateFn>(GetProc("DirectSoundCreate"));
    if (create == nullptr) {
        return false;
    }
    IDirectSoundObject *object = nullptr;
    // Zero is the success code.
    if (create(nullptr, &object, nullptr) != 0) {
        return false;
    }
    if (object != nullptr) {
        object->Release();
    }
    return true;
}

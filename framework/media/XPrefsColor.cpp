// The colour accessors of XPrefs. They are members of the store, but colours belong to the
// drawing layer, which sits above the store's; so they are defined here, beside XRGBColor, and
// only programs that link the drawing layer can call them.

#include "framework/core/XPrefs.h"
#include "framework/media/XRGBColor.h"

XRGBColor XPrefs::GetColorPref(uint32_t section, uint32_t key, const XRGBColor &defaultValue) {
    const XString s = LoadXString(section);
    const XString k = LoadXString(key);
    XRGBColor value = defaultValue;
    // Each component keeps the low 8 bits of what is stored.
    value.SetRed(static_cast<uint8_t>(GetProfileInt(s.CStr(), (k + " Red").CStr(), value.Red())));
    value.SetGreen(
        static_cast<uint8_t>(GetProfileInt(s.CStr(), (k + " Green").CStr(), value.Green())));
    value.SetBlue(
        static_cast<uint8_t>(GetProfileInt(s.CStr(), (k + " Blue").CStr(), value.Blue())));
    return value;
}

void XPrefs::SetColorPref(uint32_t section, uint32_t key, const XRGBColor &value) {
    const XString s = LoadXString(section);
    const XString k = LoadXString(key);
    WriteProfileInt(s.CStr(), (k + " Red").CStr(), value.Red());
    WriteProfileInt(s.CStr(), (k + " Green").CStr(), value.Green());
    WriteProfileInt(s.CStr(), (k + " Blue").CStr(), value.Blue());
}

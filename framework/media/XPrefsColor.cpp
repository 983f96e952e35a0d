// The colour accessors of XPrefs. They are members of the store, but colours belong to the
// drawing layer, which sits above the store's; so they are defined here, beside XRGBColor, and
// only programs that link the drawing layer can call them.

#include "framework/core/XPrefs.h"
#include "framework/media/XRGBColor.h"

XRGBColor XPrefs::GetColorPref(uint32_t section, uint32_t key, const XRGBColor &defaultValue) {
    int32_t red = defaultValue.Red();
    int32_t green = defaultValue.Green();
    int32_t blue = defaultValue.Blue();
    ReadComponents(section, key, {{" Red", &red}, {" Green", &green}, {" Blue", &blue}});
    // Each component keeps the low 8 bits of what is stored; the spare byte is the default's.
    XRGBColor value = defaultValue;
    value.SetRed(static_cast<uint8_t>(red));
    value.SetGreen(static_cast<uint8_t>(green));
    value.SetBlue(static_cast<uint8_t>(blue));
    return value;
}

void XPrefs::SetColorPref(uint32_t section, uint32_t key, const XRGBColor &value) {
    int32_t red = value.Red();
    int32_t green = value.Green();
    int32_t blue = value.Blue();
    WriteComponents(section, key, {{" Red", &red}, {" Green", &green}, {" Blue", &blue}});
}

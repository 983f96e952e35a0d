// Feeds arbitrary object records to the object registry: window layouts (panes, layer panes and
// dialogs with children to any depth) and sounds, over a stream with or without its header.
// Besides not crashing or leaking what a broken record built: an object that was read, once
// written, reads back, and writing what it read gives the same bytes again. (A pane writes its
// children in the reverse of the order it read them, so the written form is compared after two
// round trips, and the one between must be as long.)
//
// Byte 0: bit 0 reads the input raw (no stream header). The rest is the stream.

#include "framework/core/XException.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/core/XReanimator.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XPane.h"
#include "framework/display/XPictDialog.h"
#include "framework/sound/XSound.h"
#include "fuzz/FuzzCheck.h"
#include "platform/HeadlessHost.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

using fuzzsupport::Check;

void Register(uint32_t code, std::unique_ptr<ClassCreatorFunctor> creator) {
    if (!XReanimator::Get().IsRegistered(code)) {
        XReanimator::Get().RegisterClass(code, std::move(creator));
    }
}

std::string Written(const XStreamable &object) {
    XOutHandleStream out;
    XReanimator::Get().WriteObject(out, object);
    const XMemHandle handle = out.GetHandle();
    return std::string(handle.GetPtr(), static_cast<size_t>(handle.GetSize()));
}

std::unique_ptr<XStreamable> Read(const std::string &bytes) {
    XMemHandle handle(static_cast<int32_t>(bytes.size()), 0);
    std::memcpy(handle.GetPtr(), bytes.data(), bytes.size());
    XInHandleStream in(handle);
    return XReanimator::Get().ReadObject(in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static platform::HeadlessHost host;
    static const bool once = [] {
        Register(MakeFourCharCode("Pane"), std::make_unique<PaneClassCreatorFunctor>());
        Register(MakeFourCharCode("LarP"), std::make_unique<LayerPaneClassCreatorFunctor>());
        Register(MakeFourCharCode("PnDg"), std::make_unique<PictDlogClassCreatorFunctor>());
        RegisterSoundClasses();
        return true;
    }();
    (void)once;
    if (size < 1) {
        return 0;
    }
    const bool raw = (data[0] & 1) != 0;
    XMemHandle bytes(static_cast<int32_t>(size - 1), 0);
    if (size > 1) {
        std::memcpy(bytes.GetPtr(), data + 1, size - 1);
    }
    std::unique_ptr<XStreamable> object;
    try {
        XInHandleStream in(bytes, 0, raw);
        object = XReanimator::Get().ReadObject(in);
    } catch (const XDomainException &) {
        return 0; // a class nothing registered
    } catch (const CException &) {
        return 0; // a refused record (a sound that names no sound)
    }
    if (!object) {
        return 0;
    }
    const std::string first = Written(*object);
    const std::unique_ptr<XStreamable> again = Read(first);
    Check(again != nullptr);
    const std::string second = Written(*again);
    Check(second.size() == first.size());
    const std::unique_ptr<XStreamable> third = Read(second);
    Check(third != nullptr);
    Check(Written(*third) == first);
    return 0;
}

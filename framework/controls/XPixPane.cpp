/*
 * Shows a picture at its own size and saves it by image id. The constructors and ReadPixFields
 * keep the picture, the opacity and the pane's size in step. DrawContent copies the picture and
 * then, for a framed pane, steps outside the clip to draw the frame, putting the drawer's origin
 * and clip back afterwards.
 */
#include "framework/controls/XPixPane.h"

#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/media/CRegion.h"
#include "framework/media/XDrawer.h"
#include "framework/media/XPixelMap.h"

#include <new>

XPixPane::XPixPane(uint32_t id, XPane *parent, const XPoint &position, int32_t imageId,
                   bool transparent)
    : XBasicPane(id, parent, XRect(position, XSize())),
      picture_(std::make_unique<XPixelMap>(imageId)), transparent_(transparent ? 1 : 0),
      imageID_(imageId) {
    SetOpaque(!transparent);
    const XSize size = picture_->GetSize();
    SetSize(XPoint(size.width, size.height), true);
}

// The pane owns the picture from here on, so the caller must not delete it. A null picture gives
// an empty size and a pane that draws nothing.
XPixPane::XPixPane(uint32_t id, XPane *parent, const XPoint &position, XPixelMap *picture,
                   bool transparent)
    : XBasicPane(id, parent, XRect(position, picture != nullptr ? picture->GetSize() : XSize())),
      picture_(picture), transparent_(transparent ? 1 : 0) {
    SetOpaque(!transparent);
}

XPixPane::XPixPane(XInStream *stream) : XBasicPane(stream) {
    if (stream != nullptr) {
        ReadPixFields(*stream);
    }
}

XPixPane::~XPixPane() = default;

// Everything is read and the picture loaded before a member changes, so a failed load leaves these
// fields as they were. The base part of the stream must already have been read.
void XPixPane::ReadPixFields(XInStream &stream) {
    const int32_t imageId = stream.ReadLong();
    const bool transparent = stream.ReadBool();
    const bool framed = stream.ReadBool();
    std::unique_ptr<XPixelMap> picture;
    if (imageId != 0) {
        picture = std::make_unique<XPixelMap>(imageId);
    }
    imageID_ = imageId;
    transparent_ = transparent ? 1 : 0;
    framed_ = framed ? 1 : 0;
    picture_ = std::move(picture);
    SetOpaque(!transparent);
    if (picture_) {
        const XSize size = picture_->GetSize();
        SetSize(XPoint(size.width, size.height), true);
    }
}

void XPixPane::ReadFrom(XInStream &stream) {
    XBasicPane::ReadFrom(stream);
    ReadPixFields(stream);
}

void XPixPane::WriteTo(XOutStream &stream) const {
    XBasicPane::WriteTo(stream);
    stream.WriteLong(imageID_);
    stream.WriteBool(transparent_ != 0);
    stream.WriteBool(framed_ != 0);
}

uint32_t XPixPane::GetClassCode() const {
    return MakeFourCharCode("PxPn");
}

void XPixPane::DrawContent(XDrawer &drawer, const XRect *rect) {
    if (!picture_) {
        return;
    }
    drawer.DrawPixelMapAt(XPoint(0, 0), *picture_, rect, static_cast<uint32_t>(transparent_));
    if (framed_ == 0) {
        return;
    }
    // The frame lies just outside the bounds, where the pane's own clip does not reach.
    CRegion savedClip;
    drawer.GetClip(savedClip);
    const XPoint savedOrigin = drawer.GetOrigin();
    drawer.SetClipRect(XRect(-10000, -10000, 10000, 10000));
    drawer.SetOrigin(savedOrigin - XPoint(1, 1));
    // For a 20 by 10 picture this is a 22 by 12 rectangle, starting one pixel up and left of the
    // pane.
    drawer.FrameRect(XRect(0, 0, BoundsWidth() + 2, BoundsHeight() + 2), XRGBColor(0, 0, 0));
    drawer.SetOrigin(savedOrigin);
    drawer.SetClipRgn(savedClip);
    // Without a saved region there is nothing to put back, so the wide clip gives way to the
    // pane's bounds.
    if (!savedClip.HasHandle()) {
        drawer.ClipToBounds();
    }
}

std::unique_ptr<XStreamable> PixPaneClassCreatorFunctor::Create(XInStream *stream) {
    try {
        return std::make_unique<XPixPane>(stream);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void PixPaneClassCreatorFunctor::Install() {
    XReanimator::SetStandardCreator(MakeFourCharCode("PxPn"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new PixPaneClassCreatorFunctor);
    });
}

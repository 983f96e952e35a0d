/*
 * Shows a picture as a dialog's content, loading it by its id either in the constructor or from a
 * stream. Without a stream the dialog takes its size from the picture; with one, the picture's id
 * and copy flag follow the dialog's own fields.
 */
#include "framework/display/XPictDialog.h"

#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/media/XDrawer.h"
#include "framework/media/XPixelMap.h"

XPictDialog::XPictDialog(uint32_t id, XPane *parent, int32_t pictureId, int32_t copyMode)
    : XPaneDialog(id, parent, XRect()), picture_(std::make_unique<XPixelMap>(pictureId)),
      pictureId_(pictureId), copyMode_(copyMode) {
    SetOpaque(copyMode == 0);
    XRect bounds(XPoint(0, 0), picture_->GetSize());
    if (parent != nullptr) {
        bounds.CenterIn(parent->GetLocalBounds());
    }
    // The base was given an empty rectangle, since the size is known only once the picture is
    // loaded.
    SetBounds(bounds, true);
}

XPictDialog::XPictDialog(XInStream *stream) : XPaneDialog(stream) {
    if (stream != nullptr) {
        ReadPictureData(*stream);
    }
}

XPictDialog::~XPictDialog() = default;

void XPictDialog::ReadFrom(XInStream &stream) {
    XPaneDialog::ReadFrom(stream);
    ReadPictureData(stream);
}

void XPictDialog::ReadPictureData(XInStream &stream) {
    const int32_t pictureId = stream.ReadLong();
    // The stream keeps the mode as a flag, so it reads back as 0 or 1.
    const int32_t copyMode = stream.ReadBool() ? 1 : 0;
    // Loaded before the fields change, so a load that throws leaves the old picture and id
    // together.
    picture_ = std::make_unique<XPixelMap>(pictureId);
    pictureId_ = pictureId;
    copyMode_ = copyMode;
}

void XPictDialog::WriteTo(XOutStream &stream) const {
    XPaneDialog::WriteTo(stream);
    stream.WriteLong(pictureId_);
    stream.WriteBool(copyMode_ != 0);
}

void XPictDialog::DrawContent(XDrawer &drawer, const XRect *rect) {
    // A dialog made from a null stream has no picture yet.
    if (picture_ == nullptr) {
        return;
    }
    XRect where(XPoint(0, 0), picture_->GetSize());
    where.CenterIn(GetLocalBounds());
    drawer.DrawPixelMapAt(where.TopLeft(), *picture_, rect, static_cast<uint32_t>(copyMode_));
}

std::unique_ptr<XStreamable> PictDlogClassCreatorFunctor::Create(XInStream *stream) {
    return std::make_unique<XPictDialog>(stream);
}

void PictDlogClassCreatorFunctor::Install() {
    XReanimator::SetStandardCreator(kPictDialogClass, [] {
        return std::unique_ptr<ClassCreatorFunctor>(new PictDlogClassCreatorFunctor);
    });
}

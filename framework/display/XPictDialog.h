#pragma once
// XPictDialog: a pane dialog whose face is one picture, drawn centred in the dialog with the
// dialog's copy mode (0 copies it opaque, and makes the dialog opaque). Made from an image id,
// the dialog takes the picture's size, centred in its parent. A picture id that names no image
// throws CResourceException.
//
// Stream form: that of XPaneDialog, then the picture id (signed 32-bit) and the copy mode
// (a 16-bit boolean), under the class code 'PnDg'.

#include "framework/core/FourCharCode.h"
#include "framework/display/XPaneDialog.h"

#include <memory>

class XPixelMap;

inline constexpr uint32_t kPictDialogClass = MakeFourCharCode("PnDg");

class XPictDialog : public XPaneDialog {
public:
    XPictDialog(uint32_t id, XPane *parent, int32_t pictureId, int32_t copyMode);
    explicit XPictDialog(XInStream *stream);
    ~XPictDialog() override;

    uint32_t GetClassCode() const override { return kPictDialogClass; }
    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;
    void DrawContent(XDrawer &drawer, const XRect *rect) override;

    int32_t GetPictureID() const { return pictureId_; }
    int32_t GetCopyMode() const { return copyMode_; }
    XPixelMap *GetPicture() const { return picture_.get(); }

private:
    void ReadPictureData(XInStream &stream);

    std::unique_ptr<XPixelMap> picture_;
    int32_t pictureId_ = 0;
    int32_t copyMode_ = 0;
};

// Makes an XPictDialog from a stream under the class code 'PnDg'.
class PictDlogClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    // Installs this creator as the object registry's stock creator for 'PnDg'.
    static void Install();
};

#pragma once
// XPixPane: a passive pane that shows a picture, with or without a one-pixel black frame just
// outside its bounds. Its size is the picture's. `transparent` is the copy mode (colour index 0
// leaves what lies behind), and the pane is opaque exactly when it is not transparent. Pane
// layouts read it from streams; the picture then comes from the image resource of `imageID`.
//
// Stream form, after the pane's: the image id, then transparent and framed (16-bit booleans).
// A stream holding image id 0 gives a pane without a picture, which keeps the bounds it read
// and draws nothing.

#include "framework/core/XReanimator.h"
#include "framework/display/XBasicPane.h"

#include <cstdint>
#include <memory>

class XPixelMap;

class XPixPane : public XBasicPane {
public:
    // The picture of the image resource (CResourceException when there is none).
    XPixPane(uint32_t id, XPane *parent, const XPoint &position, int32_t imageId, bool transparent);
    // Takes the picture over; `imageID` stays 0.
    XPixPane(uint32_t id, XPane *parent, const XPoint &position, XPixelMap *picture,
             bool transparent);
    explicit XPixPane(XInStream *stream);
    ~XPixPane() override;

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;
    uint32_t GetClassCode() const override;

    void DrawContent(XDrawer &drawer, const XRect *rect) override;

    void SetFramed(bool framed) { framed_ = framed ? 1 : 0; }
    bool IsFramed() const { return framed_ != 0; }
    bool IsTransparent() const { return transparent_ != 0; }
    int32_t GetImageID() const { return imageID_; }
    XPixelMap *GetPicture() const { return picture_.get(); }

private:
    void ReadPixFields(XInStream &stream);

    std::unique_ptr<XPixelMap> picture_;
    int32_t transparent_ = 0;
    int32_t framed_ = 0;
    int32_t imageID_ = 0;
};

// Makes an XPixPane from a stream under 'PxPn'.
class PixPaneClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    static void Install();
};

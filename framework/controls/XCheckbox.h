#pragma once
// XCheckbox: a transparent pane button that a click toggles. While the press is over it the
// value is the opposite of the value at the press; a release outside leaves the old value.
// Its stream adds one reserved word, carried and otherwise unused (0 for a box made in code).

#include "framework/controls/XButton.h"

class XCheckbox : public XButton {
public:
    XCheckbox(uint32_t id, XPane *parent, const XPoint &position, int32_t imageId,
              int32_t frameCount);
    XCheckbox(uint32_t id, XPane *parent, const XPoint &position, XImageGroup *group);
    // These then give the pane the size (the strip's frames stay as they are).
    XCheckbox(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
              int32_t imageId, int32_t frameCount);
    XCheckbox(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
              XImageGroup *group);
    explicit XCheckbox(XInStream *stream);

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;
    uint32_t GetClassCode() const override;
    int32_t HiliteValue() const override;

    int32_t GetReserved() const { return reserved_; }

private:
    int32_t reserved_ = 0;
};

// Makes an XCheckbox from a stream under 'CkBx'.
class CheckBoxClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    static void Install();
};

#pragma once
// XRadioButton: a transparent pane button that a click turns on. Buttons with equal group
// numbers form one group: setting one to 1 (in code, by a click, or at the release of a press)
// sets every other button of the group to 0; setting one to 0 turns no other on, so a group may
// have none on. During a press the group is left alone until the release.
//
// Every live radio button is in one list, kept in address order. Its stream adds the group.

#include "framework/controls/XButton.h"

class XRadioButton : public XButton {
public:
    XRadioButton(uint32_t id, XPane *parent, const XPoint &position, int32_t imageId, int32_t group,
                 int32_t frameCount);
    XRadioButton(uint32_t id, XPane *parent, const XPoint &position, XImageGroup *imageGroup,
                 int32_t group);
    XRadioButton(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
                 int32_t imageId, int32_t group, int32_t frameCount);
    XRadioButton(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
                 XImageGroup *imageGroup, int32_t group);
    explicit XRadioButton(XInStream *stream);
    ~XRadioButton() override;

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;
    uint32_t GetClassCode() const override;
    void StoreValue(int32_t value, bool redraw) override;
    void Activate() override;
    int32_t HiliteValue() const override;

    virtual int32_t GetGroup() const { return group_; }
    virtual void TurnOffOthers();

    // The number of live radio buttons.
    static int32_t CountRadioButtons();

private:
    void Join();

    int32_t group_ = 0;
};

// Makes an XRadioButton from a stream under 'Rbtn'.
class RadioButtonClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    static void Install();
};

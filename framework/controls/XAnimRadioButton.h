#pragma once
// XAnimRadioButton: an animation check box that a click turns on, never off. Buttons with equal
// group numbers exclude each other wherever they live (any layer, any dialog): turning one on
// turns the others off. Every radio button in existence is in one list, newest first.
//
// During a press the group is left alone; the release settles it.

#include "framework/controls/XAnimCheckbox.h"

class XAnimRadioButton : public XAnimCheckbox {
public:
    XAnimRadioButton(XImageGroup *group, const XPoint &position, int32_t groupNumber,
                     XAnimationLayer *layer);
    XAnimRadioButton(int32_t imageId, int32_t count, const XPoint &position, int32_t groupNumber,
                     XAnimationLayer *layer);
    ~XAnimRadioButton() override;

    void SetValue(int32_t value) override;
    virtual void TurnOffOthers();

    int32_t GetGroup() const { return group_; }
    // The newest radio button; none when there is none.
    static XAnimRadioButton *GetFirst();
    XAnimRadioButton *GetNext() const { return next_; }

private:
    void Link();

    XAnimRadioButton *next_ = nullptr;
    XAnimRadioButton *previous_ = nullptr;
    int32_t group_;
};

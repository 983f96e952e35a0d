#pragma once
// CCAttrButtonAnim: the short flip a value button makes when it turns: the old name goes, a
// flip picture shows with its sound, the new name appears.

#include "framework/core/XPoint.h"
#include "framework/core/XString.h"
#include "framework/display/XClassicAnim.h"

class CTextBox;

class CCAttrButtonAnim : public XClassicAnim {
public:
    static constexpr int32_t kFlipSprite = 700033;
    static constexpr int32_t kStartSound = 730000;
    static constexpr int32_t kEndSound = 730001;

    CCAttrButtonAnim(XAnimationLayer *layer, const XPoint &flipPlace);
    ~CCAttrButtonAnim() override;

    // Appends the flip's program, which starts it; the box shows `text` half way through.
    void Play(CTextBox *box, const XString &text);

private:
    XPoint flipPlace_;
};

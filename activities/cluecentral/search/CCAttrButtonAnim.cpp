/*
 * Queues the steps of one button flip, with sprites and sounds around the change of text. Play
 * only appends, so steps left from an earlier flip would run first.
 */
#include "activities/cluecentral/search/CCAttrButtonAnim.h"

#include "activities/cluecentral/search/CCISetText.h"

#include <memory>

CCAttrButtonAnim::CCAttrButtonAnim(XAnimationLayer *layer, const XPoint &flipPlace)
    : XClassicAnim(layer, 0, 0, 0), flipPlace_(flipPlace) {}

CCAttrButtonAnim::~CCAttrButtonAnim() = default;

void CCAttrButtonAnim::Play(CTextBox *box, const XString &text) {
    Append(std::make_unique<XISetSpriteID>(0));
    Append(std::make_unique<XIPause>(100));
    Append(std::make_unique<XIPlaySound>(kStartSound));
    Append(std::make_unique<XISetSpriteIDAndMoveTo>(kFlipSprite, flipPlace_.x, flipPlace_.y));
    // The text changes between showing and removing the flip sprite, before the longer pause.
    Append(std::make_unique<CCISetText>(text, box));
    Append(std::make_unique<XIPause>(250));
    Append(std::make_unique<XISetSpriteID>(0));
    Append(std::make_unique<XIKillSound>());
    Append(std::make_unique<XIPlaySound>(kEndSound));
}

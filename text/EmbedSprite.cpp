/*
 * Puts a picture, found by its id, into a text as an embedded object. Both the constructor and
 * Read go through TakeSprite, which leaves either a loaded picture or a null one; GetSize and Draw
 * test for null and then give no size and draw nothing.
 */
#include "text/EmbedSprite.h"

#include "framework/core/XApplication.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XSprite.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"
#include "text/CTextBuffer.h"
#include "text/CTextScanner.h"

#include <string>

namespace {

const uint32_t kSpriteKind = MakeFourCharCode("sprt");

// The application shows the message if there is one, else the host; with neither, nothing is
// shown.
void ShowMissingSprite(int32_t id) {
    const XString message = MissingResourceMessage(kGcdImageType, id);
    if (XApplication *app = XApplication::GetApplication()) {
        app->ShowMessage(message);
    } else if (platform::Host *host = platform::GetHost()) {
        host->MessageBox(std::string(message.CStr(), message.GetLength()), platform::MB_OK);
    }
}

} // namespace

EmbedSprite::EmbedSprite() = default;

EmbedSprite::EmbedSprite(int32_t spriteId, int16_t horizontalOffset, int16_t descent)
    : EmbedObj(kSpriteKind, horizontalOffset, descent) {
    TakeSprite(spriteId);
}

EmbedSprite::~EmbedSprite() = default;

// The id is stored before loading, so Write still puts out the id of a picture that failed to
// load. The reset comes first so that a failure leaves no earlier picture behind.
void EmbedSprite::TakeSprite(int32_t id) {
    spriteId_ = id;
    sprite_.reset();
    try {
        sprite_ = std::make_unique<XSprite>(id);
    } catch (const CException &) {
        // A missing picture is the author's mistake, not the child's: say so and go on.
        ShowMissingSprite(id);
    }
}

void EmbedSprite::Read(const CTextBuffer &content, int32_t &position) {
    EmbedObj::Read(content, position);
    // The scanner wants a buffer it may change, and content is const.
    CTextBuffer copy(content);
    CTextScanner scanner(&copy, nullptr, 0);
    int32_t id = 0;
    int16_t offset = 0;
    int16_t descent = 0;
    scanner.ReadLong(position, id, ' ', 1, 1);
    scanner.ReadShort(position, offset, ' ', 1, 1);
    scanner.ReadShort(position, descent, ' ', 1, 1);
    // The null test makes a fresh object load even id 0, which equals its initial id; an unchanged
    // id with a loaded picture is not loaded again.
    if (id != spriteId_ || sprite_ == nullptr) {
        TakeSprite(id);
    }
    SetHorizontalOffset(offset);
    SetDescent(descent);
}

// The order is id, offset, descent, as Read expects: "12 0 3" is sprite 12 with offset 0 and
// descent 3.
void EmbedSprite::Write(CTextBuffer &out) const {
    EmbedObj::Write(out);
    out += (std::to_string(spriteId_) + " " + std::to_string(GetHorizontalOffset()) + " " +
            std::to_string(GetDescent()))
               .c_str();
}

void EmbedSprite::GetSize(XPoint &size) const {
    if (sprite_ == nullptr) {
        size = XPoint(0, 0);
        return;
    }
    const XSize s = sprite_->GetSize();
    size = XPoint(s.width, s.height);
}

void EmbedSprite::Draw(const XPoint &topLeft, const XPoint &, XPixelMap &target,
                       const XRect *clip) {
    if (sprite_ == nullptr) {
        return;
    }
    try {
        // The frame's own corner goes to the top-left, whatever the picture's origin.
        const XRect frame = sprite_->GetRef()->GetBounds(XPoint(0, 0), XFixed(1), XFixed(1));
        // With a frame whose left is -4 and a topLeft.x of 10, the sprite is drawn at 14, so its
        // edge lands on 10.
        sprite_->Draw(topLeft.x - frame.left, topLeft.y - frame.top, target, 1, 0, XFixed(1), clip);
    } catch (const CException &) {
        // A picture that cannot be loaded any more draws nothing.
    }
}

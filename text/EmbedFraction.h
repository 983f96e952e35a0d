#pragma once
// EmbedFraction ("frac"): a typeset fraction, an optional whole part beside a numerator over a
// denominator with a bar between them, rendered once into a picture of its own and copied into
// the text. The whole part's baseline lies on the text's baseline. Setters re-render only when a
// part changed.

#include "text/CTextBuffer.h"
#include "text/EmbedObj.h"

#include <memory>

class EmbedFraction : public EmbedObj {
public:
    // The reader's empty object.
    EmbedFraction();
    // Renders at once; the offset and descent are added to what the rendering sets.
    EmbedFraction(const CTextBuffer &whole, const CTextBuffer &numerator,
                  const CTextBuffer &denominator, int32_t wholeFontId, int32_t fractionFontId,
                  int16_t horizontalOffset, int16_t descent);
    ~EmbedFraction() override;

    void Read(const CTextBuffer &content, int32_t &position) override;
    void Write(CTextBuffer &out) const override;
    void GetSize(XPoint &size) const override;
    void Draw(const XPoint &topLeft, const XPoint &origin, XPixelMap &target,
              const XRect *clip) override;

    void SetWhole(const CTextBuffer &text, bool render);
    void SetNumerator(const CTextBuffer &text, bool render);
    void SetDenominator(const CTextBuffer &text, bool render);
    void SetParts(const CTextBuffer &whole, const CTextBuffer &numerator,
                  const CTextBuffer &denominator, bool render);
    // Renders the picture again when a part changed since the last rendering.
    void Render();

    const CTextBuffer &GetWhole() const { return whole_; }
    const CTextBuffer &GetNumerator() const { return numerator_; }
    const CTextBuffer &GetDenominator() const { return denominator_; }
    XPixelMap *GetPicture() const { return picture_.get(); }

private:
    void SetPart(CTextBuffer &part, const CTextBuffer &text, bool render);
    // Lays the parts out into the picture and sets the descent.
    void RenderPicture();

    std::unique_ptr<XPixelMap> picture_;
    int32_t dirty_ = 1;
    CTextBuffer whole_;
    CTextBuffer numerator_;
    CTextBuffer denominator_;
    int32_t wholeFontId_ = 0;
    int32_t fractionFontId_ = 0;
    int16_t extraOffset_ = 0;
    int16_t extraDescent_ = 0;
};

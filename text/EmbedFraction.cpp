/*
 * Typesets a fraction into a private picture that GetSize measures and Draw copies. Construction,
 * Read and the setters all end in RenderPicture, which measures the three parts, sizes the
 * picture, draws them and sets the descent. The caller's extra descent is kept apart and added
 * after a rendering, because the rendering overwrites the descent. The setters share one dirty
 * flag, so several parts can change before a single rendering. The fonts come from the current
 * pane, so without one there is no picture yet.
 */
#include "text/EmbedFraction.h"

#include "framework/media/XColorTable.h"
#include "framework/media/XPixelMap.h"
#include "text/CTextFont.h"
#include "text/CTextLayerPane.h"
#include "text/CTextScanner.h"
#include "text/EmbedWrite.h"
#include "text/PixMapBitsLock.h"

#include <algorithm>
#include <string>

namespace {

const uint32_t kFractionKind = MakeFourCharCode("frac");

} // namespace

EmbedFraction::EmbedFraction() = default;

EmbedFraction::EmbedFraction(const CTextBuffer &whole, const CTextBuffer &numerator,
                             const CTextBuffer &denominator, int32_t wholeFontId,
                             int32_t fractionFontId, int16_t horizontalOffset, int16_t descent)
    : EmbedObj(kFractionKind, 0, 0), whole_(whole), numerator_(numerator),
      denominator_(denominator), wholeFontId_(wholeFontId), fractionFontId_(fractionFontId),
      extraOffset_(horizontalOffset), extraDescent_(descent) {
    // Rendering must come before the extras are added, since it replaces the descent: a rendered 9
    // with an extra of -2 ends as 7.
    RenderPicture();
    SetHorizontalOffset(static_cast<int16_t>(GetHorizontalOffset() + extraOffset_));
    SetDescent(static_cast<int16_t>(GetDescent() + extraDescent_));
}

EmbedFraction::~EmbedFraction() = default;

void EmbedFraction::Read(const CTextBuffer &content, int32_t &position) {
    EmbedObj::Read(content, position);
    // The scanner takes a pointer to a buffer it may change, so it works on a copy of the const
    // content.
    CTextBuffer copy(content);
    CTextScanner scanner(&copy, nullptr, 0);
    // The order here is the markup's format and must match Write: three text sections, two font
    // ids, then the two extras. Each call moves position on for the next.
    scanner.ReadEmbedSection(position, whole_, nullptr);
    scanner.ReadEmbedSection(position, numerator_, nullptr);
    scanner.ReadEmbedSection(position, denominator_, nullptr);
    scanner.ReadLong(position, wholeFontId_, ' ', 1, 1);
    scanner.ReadLong(position, fractionFontId_, ' ', 1, 1);
    scanner.ReadShort(position, extraOffset_, ' ', 1, 1);
    scanner.ReadShort(position, extraDescent_, ' ', 1, 1);
    RenderPicture();
    SetHorizontalOffset(static_cast<int16_t>(GetHorizontalOffset() + extraOffset_));
    SetDescent(static_cast<int16_t>(GetDescent() + extraDescent_));
}

void EmbedFraction::Write(CTextBuffer &out) const {
    EmbedObj::Write(out);
    // A part's own objects and escapes travel as markup, so they read back as they were.
    EmbedWrite writer;
    writer.WriteField(whole_, out);
    writer.WriteField(numerator_, out);
    writer.WriteField(denominator_, out);
    // The extras are written rather than the final offset and descent, because Read renders again
    // and adds them to the fresh result. Fonts 3 and 4 with extras 0 and -2 give "3 4 0 -2".
    out += (std::to_string(wholeFontId_) + " " + std::to_string(fractionFontId_) + " " +
            std::to_string(extraOffset_) + " " + std::to_string(extraDescent_))
               .c_str();
}

void EmbedFraction::GetSize(XPoint &size) const {
    // Before a first successful rendering there is no picture and the fraction has no size.
    size = picture_ != nullptr ? XPoint(picture_->GetWidth(), picture_->GetHeight()) : XPoint();
}

void EmbedFraction::Draw(const XPoint &topLeft, const XPoint &, XPixelMap &target,
                         const XRect *clip) {
    if (picture_ == nullptr) {
        return;
    }
    // Both pixel maps stay locked until the copy is done; the lockers release them on return.
    XLocker from(*picture_);
    XLocker to(target);
    picture_->CopyRect(picture_->GetSize(), target, topLeft, clip, 0);
}

void EmbedFraction::SetPart(CTextBuffer &part, const CTextBuffer &text, bool render) {
    // The length is checked as well, so texts that Compare takes for equal still count as changed
    // when their lengths differ. The flag is only set here; RenderPicture clears it.
    if (part.Compare(text, 1) != kTextEqual || part.GetLength() != text.GetLength()) {
        part = text;
        dirty_ = 1;
    }
    if (render) {
        Render();
    }
}

void EmbedFraction::SetWhole(const CTextBuffer &text, bool render) {
    SetPart(whole_, text, render);
}

void EmbedFraction::SetNumerator(const CTextBuffer &text, bool render) {
    SetPart(numerator_, text, render);
}

void EmbedFraction::SetDenominator(const CTextBuffer &text, bool render) {
    SetPart(denominator_, text, render);
}

void EmbedFraction::SetParts(const CTextBuffer &whole, const CTextBuffer &numerator,
                             const CTextBuffer &denominator, bool render) {
    // The first two calls only note changes; the last one renders once for all three, even if the
    // denominator itself stayed the same.
    SetPart(whole_, whole, false);
    SetPart(numerator_, numerator, false);
    SetPart(denominator_, denominator, render);
}

void EmbedFraction::Render() {
    if (dirty_ != 0) {
        RenderPicture();
        // Only the descent needs its extra again, as rendering leaves the horizontal offset alone.
        SetDescent(static_cast<int16_t>(GetDescent() + extraDescent_));
    }
}

void EmbedFraction::RenderPicture() {
    CTextFont *wholeFont = GetCurrentPaneFont(wholeFontId_);
    CTextFont *fractionFont = GetCurrentPaneFont(fractionFontId_);
    // Leaving here keeps dirty_ set, so a later Render tries again once the fonts can be found.
    if (wholeFont == nullptr || fractionFont == nullptr) {
        return; // no fonts outside a pane: nothing to show yet
    }
    CTextMetrics w;
    CTextMetrics n;
    CTextMetrics d;
    wholeFont->Measure(whole_, w, nullptr);
    fractionFont->Measure(numerator_, n, nullptr);
    fractionFont->Measure(denominator_, d, nullptr);
    const int32_t wholeHeight = w.ascent + w.descent + 1;
    const int32_t numeratorHeight = n.ascent + n.descent + 1;
    const int32_t denominatorHeight = d.ascent + d.descent + 1;
    // One blank column parts the whole from the fraction, and only when there is a whole part.
    const int32_t gap = w.width != 0 ? 1 : 0;
    const int32_t fractionWidth = std::max(n.width, d.width);
    // The three extra rows make room for the bar between numerator and denominator.
    const int32_t fractionHeight = numeratorHeight + denominatorHeight + 3;
    const int32_t height = std::max(wholeHeight, fractionHeight);
    const int32_t width = w.width + fractionWidth + gap;
    // Empty parts could give a width of 0, so each side is kept at 1 or more.
    const XSize size(static_cast<int16_t>(std::max(width, 1)),
                     static_cast<int16_t>(std::max(height, 1)));
    if (picture_ == nullptr) {
        picture_ = std::make_unique<XPixelMap>(size);
    } else if (picture_->GetSize() != size) {
        picture_->Resize(size);
    }
    const uint8_t black = FindNearestDisplayIndex(XRGBColor(0, 0, 0));
    // The picture is reused between renderings, so the old drawing has to be cleared first.
    FillPixMapRect(*picture_, picture_->GetBounds(), black, nullptr);

    // k is how far the whole part's baseline is raised so that its middle lies near the bar. With
    // a denominator height of 12 and a whole ascent of 14, k is 13 - 7 = 6. In a picture 27 high
    // with a whole descent of 3, the baseline falls on row 27 - 3 - 6 - 1 = 17.
    int32_t k = denominatorHeight + 1 - ((w.ascent + 1) >> 1);
    const XPoint origin;
    {
        XLocker lock(*picture_);
        wholeFont->SetDestination(picture_.get(), origin);
        wholeFont->SetPen(0, height - w.descent - k - 1);
        wholeFont->DrawRange(whole_, 0, whole_.GetLength(), nullptr, nullptr);
        // The font came from the pane, not from this object, so it must not keep pointing at this
        // picture after use.
        wholeFont->SetDestination(nullptr, origin);

        // The middle of the fraction's own columns. Widths of 10, 6 and 14 for whole, numerator
        // and denominator give a picture 25 wide and a centre of 18, so the numerator starts at 15
        // and the denominator at 11.
        const int32_t centre = ((width - w.width - gap) >> 1) + w.width + gap;
        fractionFont->SetDestination(picture_.get(), origin);
        fractionFont->SetPen(centre - (n.width >> 1), n.ascent);
        fractionFont->DrawRange(numerator_, 0, numerator_.GetLength(), nullptr, nullptr);
        // The bar is placed from the numerator's baseline, not from its descent, and is drawn
        // after it, so it covers any ink that reaches that row.
        const int32_t barY = n.ascent + 2;
        for (int32_t x = w.width + gap; x < width; ++x) {
            if (barY >= 0 && barY < picture_->GetHeight()) {
                *picture_->GetPixelAddress(x, barY) = fractionFont->GetInkColor();
            }
        }
        fractionFont->SetPen(centre - (d.width >> 1), height - d.descent - 1);
        fractionFont->DrawRange(denominator_, 0, denominator_.GetLength(), nullptr, nullptr);
        fractionFont->SetDestination(nullptr, origin);
    }
    // This one-character whole part leaves the shift out of the descent. The picture is already
    // drawn with k and does not change: with a whole descent of 3 and k of 6, the descent is 3
    // instead of 9.
    if (whole_.GetLength() == 1 && static_cast<unsigned char>(whole_.GetAt(0)) == 0xBB) {
        k = 0;
    }
    SetDescent(static_cast<int16_t>(w.descent + k));
    dirty_ = 0;
}

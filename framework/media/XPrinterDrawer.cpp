/*
 * Turns pictures into bands of palette pixels for a print job. CopyPixMap describes a pixel map
 * and the display's colours as a PrintPixels; CopyPixels cuts the source to the picture, shrinks
 * the destination to match, and passes the bands from ComputeBands that meet the clip to
 * DrawPixels. Pixels are only pointed at here, not copied, so the picture must stay valid
 * throughout the call.
 */
#include "framework/media/XPrinterDrawer.h"

#include "framework/core/XPrefs.h"
#include "framework/media/CDibG.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XPixelMap.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Widened to 64 bits because the distance between two 32-bit coordinates may not fit in 32: from
// -2,000,000,000 to 2,000,000,000 is 4,000,000,000.
int64_t Span(int32_t from, int32_t to) {
    return int64_t{to} - from;
}

platform::PrintRect ToPrintRect(const XRect &r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The part of `dest` that `cut` (a part of `source`) maps onto.
XRect MapCut(const XRect &source, const XRect &dest, const XRect &cut) {
    // Both source spans are divisors below, so the source must not be empty; CopyPixels checks
    // that first.
    const int64_t sw = Span(source.left, source.right);
    const int64_t sh = Span(source.top, source.bottom);
    const int64_t dw = Span(dest.left, dest.right);
    const int64_t dh = Span(dest.top, dest.bottom);
    auto x = [&](int32_t sx) {
        return static_cast<int32_t>(dest.left + Span(source.left, sx) * dw / sw);
    };
    auto y = [&](int32_t sy) {
        return static_cast<int32_t>(dest.top + Span(source.top, sy) * dh / sh);
    };
    return XRect(x(cut.left), y(cut.top), x(cut.right), y(cut.bottom));
}

} // namespace

// The base is built before the members, so printerDc_ does not exist yet when XPortDrawer needs a
// context; it gets null, and the body sets dc_ afterwards. The job is held by reference and must
// outlive the drawer.
XPrinterDrawer::XPrinterDrawer(platform::PrintJob &job)
    : XPortDrawer(static_cast<platform::DeviceContext *>(nullptr)), job_(job),
      printerDc_(std::make_unique<platform::DeviceContext>(platform::Surface8{})) {
    printerDc_->SetPrintJob(&job_);
    dc_ = printerDc_.get();
}

XPrinterDrawer::~XPrinterDrawer() = default;

void XPrinterDrawer::CopyPixMap(const XPixelMap &map, const XRect &source, const XRect &dest,
                                const XRect *clip, uint32_t flags) {
    const CDibG *dib = map.GetDib();
    if (dib == nullptr || !dib->IsValid() || dib->GetBits() == nullptr) {
        return;
    }
    // Every pixel map holds indices of the display's colours.
    std::array<platform::PrintColor, 256> colors{};
    const XColorTable &display = GetDisplayColorTable();
    for (int32_t i = 0; i < 256; ++i) {
        colors[static_cast<size_t>(i)] = display.GetEntry(i).Pack();
    }
    platform::PrintPixels picture;
    picture.bits = dib->GetRowAddress(0);
    picture.width = dib->GetWidth();
    picture.height = dib->GetHeight();
    // The step between rows is measured from two row offsets, so it follows the way the rows lie
    // in memory. A single row has no second offset to measure and uses GetRowBytes.
    picture.rowBytes =
        picture.height > 1 ? dib->GetRowOffset(1) - dib->GetRowOffset(0) : dib->GetRowBytes();
    // This points at a local array, so it is good only until CopyPixMap returns.
    picture.palette = colors.data();
    CopyPixels(picture, source, dest, clip, flags);
}

int32_t XPrinterDrawer::GetBandingSteps() {
    XPrefs &prefs = GetAppPrefs();
    const int32_t steps =
        prefs.GetIntPref(kBandingSection, kBandingKey, kDefaultBandingSteps,
                         std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    // Writing the default back leaves the key in the store for anyone who wants to tune it.
    if (steps == kDefaultBandingSteps) {
        prefs.SetLongPref(kBandingSection, kBandingKey, kDefaultBandingSteps);
    }
    // A stored 0 or negative value prints as one band; ComputeBands limits the count at the upper
    // end.
    return std::max(steps, 1);
}

std::vector<XPrinterDrawer::Band> XPrinterDrawer::ComputeBands(const XRect &source,
                                                               const XRect &dest, int32_t steps) {
    const int64_t dh = Span(dest.top, dest.bottom);
    const int64_t sh = Span(source.top, source.bottom);
    // The inner maximum keeps the upper limit at 1 or more, as std::clamp requires, and n from
    // being a zero divisor. With 4 steps, 3 source rows and 1,000 destination rows, n is 3.
    const int64_t n = std::clamp<int64_t>(steps, 1, std::max<int64_t>(1, std::min(dh, sh)));
    const int64_t bandDest = dh / n;
    const int64_t bandSource = sh / n;

    std::vector<Band> bands;
    bands.reserve(static_cast<size_t>(n));
    int32_t destTop = dest.top;
    int32_t sourceTop = source.top;
    for (int64_t i = 1; i <= n; ++i) {
        // The last band takes the rows the division left over, on both sides.
        const int32_t destBottom =
            i == n ? dest.bottom : static_cast<int32_t>(dest.top + i * bandDest);
        const int32_t sourceBottom =
            i == n ? source.bottom : static_cast<int32_t>(sourceTop + bandSource);
        bands.push_back({XRect(dest.left, destTop, dest.right, destBottom),
                         XRect(source.left, sourceTop, source.right, sourceBottom)});
        destTop = destBottom;
        sourceTop = sourceBottom;
    }
    return bands;
}

void XPrinterDrawer::CopyPixels(const platform::PrintPixels &picture, const XRect &source,
                                const XRect &dest, const XRect *clip, uint32_t /*flags*/) {
    if (picture.bits == nullptr || picture.palette == nullptr || picture.width <= 0 ||
        picture.height <= 0 || source.IsEmpty()) {
        return;
    }
    const int32_t steps = GetBandingSteps();

    XRect from = source;
    XRect to = dest;
    const XRect inside = source.Intersect(XRect(0, 0, picture.width, picture.height));
    if (inside.IsEmpty()) {
        return;
    }
    if (inside != source && !dest.IsEmpty()) {
        // A source from -100 to 100 on a picture 100 wide, printed into 0 to 400, is cut to 0 to
        // 100 and lands on 200 to 400, so the scale stays the same.
        to = MapCut(source, dest, inside);
        from = inside;
    }
    constexpr int64_t kMaxSpan = std::numeric_limits<int32_t>::max();
    // The proportional cut rounds to whole units and can leave nothing to print. Spans beyond 32
    // bits are refused as well.
    if (to.IsEmpty() || Span(to.left, to.right) > kMaxSpan || Span(to.top, to.bottom) > kMaxSpan) {
        return;
    }
    if (clip != nullptr && to.Intersect(*clip).IsEmpty()) {
        return;
    }

    platform::PrintRect pageClip;
    if (clip != nullptr) {
        pageClip = ToPrintRect(*clip);
    }
    for (const Band &band : ComputeBands(from, to, steps)) {
        if (band.dest.IsEmpty() || (clip != nullptr && band.dest.Intersect(*clip).IsEmpty())) {
            continue;
        }
        platform::PrintPixels rows = picture;
        // Pixels are one index each, so the column is added unscaled: with rows 128 apart, row 50
        // and column 8 start at 6,408. The cast widens the row number before the multiplication.
        rows.bits = picture.bits + static_cast<std::ptrdiff_t>(band.source.top) * picture.rowBytes +
                    band.source.left;
        rows.width = band.source.Width();
        rows.height = band.source.Height();
        job_.DrawPixels(ToPrintRect(band.dest), rows, clip != nullptr ? &pageClip : nullptr);
    }
}

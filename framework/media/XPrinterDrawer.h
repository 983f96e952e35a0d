#pragma once
// The drawer of one printed page: the port drawer on the printer's context, with pictures going
// to the printer as true colours. Text goes to the printer through the context (the print job
// draws it in its own fonts); shapes have nothing to draw on a printer and draw nothing. A
// picture goes to the printer in horizontal bands, so that the
// true-colour copy the printer needs is made for one band at a time, never for the whole picture
// at once; the number of bands is the preference "XScreenPrinter Banding Steps" in "Special" of
// the application store (4 when absent, and then written so the key shows its default; at least
// 1).
//
// The bands split the destination and the source into equal parts by whole rows: with n bands a
// destination of height h gives n - 1 bands of h / n rows and a last band that takes the rest, so
// every row of the destination is printed (1,003 rows in 4 bands print 250, 250, 250 and 253);
// the source is split the same way. There are never more bands than rows on either side, so no
// band is empty on one side while it holds rows on the other.
//
// A clip limits where the picture lands on the page without changing where it would be: the
// bands are those of the whole picture, each band that reaches the clip is printed cut to it, and
// the others are skipped. A source rectangle is cut to the picture first, and the destination
// with it in proportion, so nothing outside the picture is ever read.

#include "framework/core/XRect.h"
#include "framework/media/XPortDrawer.h"
#include "platform/Print.h"

#include <cstdint>
#include <memory>
#include <vector>

class XPrinterDrawer : public XPortDrawer {
public:
    static constexpr uint32_t kBandingSection = 30013; // "Special"
    static constexpr uint32_t kBandingKey = 30019;     // "XScreenPrinter Banding Steps"
    static constexpr int32_t kDefaultBandingSteps = 4;

    struct Band {
        XRect dest;
        XRect source;
        bool operator==(const Band &) const = default;
    };

    explicit XPrinterDrawer(platform::PrintJob &job);
    ~XPrinterDrawer() override;

    // The map's pixels in the display's colours, printed as CopyPixels prints them. Nothing for
    // a map without a valid buffer; the flags do not apply.
    void CopyPixMap(const XPixelMap &map, const XRect &source, const XRect &dest, const XRect *clip,
                    uint32_t flags) override;

    // Prints the `source` part of the picture stretched into `dest` on the page, cut to `clip`
    // when one is given. Nothing is printed for a picture without pixels or an empty source or
    // destination. The flags (transparency, mirroring) do not apply to printing.
    void CopyPixels(const platform::PrintPixels &picture, const XRect &source, const XRect &dest,
                    const XRect *clip, uint32_t flags);

    // The bands of `dest` and `source` (neither empty) for `steps` bands.
    static std::vector<Band> ComputeBands(const XRect &source, const XRect &dest, int32_t steps);
    // The banding preference, written back when it is the default.
    static int32_t GetBandingSteps();

private:
    platform::PrintJob &job_;
    // The printer's context the port drawer draws through; it lives as long as the drawer.
    std::unique_ptr<platform::DeviceContext> printerDc_;
};

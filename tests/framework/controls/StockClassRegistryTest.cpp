// One walk over the object registry: every stock class and the two sound classes read an
// object from a stream the test writes, and what was read comes back to the same bytes when it
// is written, read and written again. A pane writes its children from the last to the first
// and reads them in stream order, so each pass turns a record's child order round: the bytes
// are compared two passes apart, after the readers' own changes have settled.

#include "framework/controls/StockControls.h"
#include "framework/controls/XButton.h"
#include "framework/controls/XCheckbox.h"
#include "framework/controls/XMacScrollBar.h"
#include "framework/controls/XMacScrollBarSlider.h"
#include "framework/controls/XPixPane.h"
#include "framework/controls/XPushButton.h"
#include "framework/controls/XRadioButton.h"
#include "framework/controls/XRepeaterButton.h"
#include "framework/controls/XSlider.h"
#include "framework/controls/XStaticText.h"
#include "framework/controls/XStringListBox.h"
#include "framework/controls/XWinScrollBar.h"
#include "framework/controls/XWinScrollBarSlider.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/display/XPictDialog.h"
#include "framework/movie/XMoviePane.h"
#include "framework/sound/XMemorySound.h"
#include "framework/sound/XSound.h"
#include "framework/sound/XSoundChannel.h"
#include "framework/sound/XSoundRef.h"
#include "tests/framework/controls/RangedControlTestSupport.h"
#include "tests/framework/sound/SoundTestSupport.h"
#include "tests/framework/sound/WaveTestSupport.h"

#include <functional>
#include <map>
#include <string>

namespace {

using namespace rangedtest;

constexpr int32_t kWaveId = 5;
constexpr int32_t kPixPicture = 400;

// Writes through the registry, as ReadBack reads through it. The size is passed to the string
// explicitly, so zero bytes within the stream are kept.
std::string Written(const XStreamable &object) {
    XOutHandleStream out;
    XReanimator::Get().WriteObject(out, object);
    const XMemHandle handle = out.GetHandle();
    return std::string(handle.GetPtr(), static_cast<size_t>(handle.GetSize()));
}

// Copies the bytes into a handle of their exact size, so the end check catches a reader that takes
// fewer bytes than the writer put out. That check does not stop the test; the caller tests the
// result for null before using it.
std::unique_ptr<XStreamable> ReadBack(const std::string &bytes) {
    XMemHandle handle(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), handle.GetPtr());
    XInHandleStream in(handle);
    std::unique_ptr<XStreamable> object = XReanimator::Get().ReadObject(in);
    EXPECT_TRUE(in.AtEnd());
    return object;
}

// Holds a maker, not an object: each sample is built when the walk reaches its code, and the
// caller owns it.
struct Sample {
    std::function<std::unique_ptr<XStreamable>()> make;
    // The reader changes what the maker wrote (see the row); later writes agree.
    bool normalised = false;
};

class StockClassRegistryTest : public RangedScene {
protected:
    // The picture and the wave go in under the ids that the PxPn and "Snd " samples name, and all
    // classes are registered before the test body makes, writes or reads an object.
    void SetUp() override {
        RangedScene::SetUp();
        soundtest::ResetSoundState();
        PutImage(kPixPicture, 6, 4, [](int32_t x, int32_t y) { return x + y == 0 ? 0 : 77; });
        fetcher_->Put(Code("WAVE"), kWaveId, wavetest::PcmWave({1, 2, 3, 4}, 1, 11025));
        InstallStockControlClasses();
        XReanimator::Get().RegisterStandardClasses();
        RegisterSoundClasses();
        RegisterResourceSoundCreators();
    }
    // The test's objects sit in local pointers and are gone by now, so the purge runs after their
    // release and before the scene is taken down.
    void TearDown() override {
        PurgeUnusedSounds();
        soundtest::ResetSoundState();
        RangedScene::TearDown();
    }

    // Builds the table of samples by class code. A second row with the same code would replace the
    // first.
    std::map<uint32_t, Sample> Samples() {
        const XTextSpec style(XFontSpec("Arial", 9, XFontSpec::kBold), XRGBColor(10, 20, 30), 1, 0);
        std::map<uint32_t, Sample> rows;
        // The array of 5 takes just four characters and the terminator, so the space in "Snd " is
        // needed: "Snd" would not compile. The maker is copied into the row because it runs after
        // Samples has returned; for the same reason the makers that need `style` capture it by
        // value.
        auto row = [&rows](const char(&code)[5], auto make, bool normalised = false) {
            rows[Code(code)] =
                Sample{[make] { return std::unique_ptr<XStreamable>(make()); }, normalised};
        };
        // Two children, since one alone could not show the order turning round at each pass.
        row("Pane", [] {
            auto *pane = new XPane(1, nullptr, XRect(1, 2, 30, 40));
            new XPane(2, pane, XRect(3, 4, 10, 10));
            new XPane(3, pane, XRect(5, 6, 12, 12));
            return pane;
        });
        row("LarP", [] { return new XLayerPane(nullptr, XRect(0, 0, 20, 10)); });
        row("PnDg", [] { return new XPictDialog(3, nullptr, kPictureId, 1); });
        row("Butn", [] { return new XButton(4, nullptr, {1, 2}, kStripId(3), 3, false); });
        row("Pbtn", [] { return new XPushButton(5, nullptr, {3, 4}, kStripId(3), 3); });
        row("CkBx", [] {
            auto *box = new XCheckbox(6, nullptr, {5, 6}, XSize(10, 10), kStripId(4), 4);
            box->SetValue(1, false);
            return box;
        });
        row("Rbtn", [] { return new XRadioButton(7, nullptr, {7, 8}, kStripId(2), 0x1234, 2); });
        // A repeater read from a stream is never transparent; the pane's opaque flag follows at
        // the next read.
        row(
            "RptB",
            [] {
                return new XRepeaterButton(8, nullptr, {2, 3}, kStripId(3), 3, true, 100, 300);
            },
            true);
        row("Sldr", [] {
            auto *slider =
                new XSlider(9, nullptr, {0, 20}, XSize(100, 10), kStripId(1), XPoint(0, 0), true);
            // The range comes first, so that 4 already lies within 0 to 9 when it is set.
            slider->SetRange(0, 9, false);
            slider->SetValue(4, false);
            return slider;
        });
        row("WBar", [] {
            auto *bar = new XWinScrollBar(10, nullptr, XRect(0, 0, 20, 60), true);
            // Building is a separate step from construction, done here so that the bar is written
            // in its built state.
            bar->Build();
            bar->SetRange(0, 6, false);
            return bar;
        });
        row("MBar", [] {
            auto *bar = new XMacScrollBar(11, nullptr, XRect(0, 0, 60, 20), false);
            bar->Build();
            return bar;
        });
        row("WSld", [] {
            return new XWinScrollBarSlider(12, nullptr, {0, 16}, XSize(16, 28), false);
        });
        row("MSld", [] {
            return new XMacScrollBarSlider(13, nullptr, {16, 0}, XSize(28, 16), true);
        });
        row("STxt", [style] {
            return new XStaticText(14, nullptr, XRect(0, 0, 50, 12), XString("Hello"), style);
        });
        row("PxPn", [] {
            auto *pane = new XPixPane(15, nullptr, XPoint(2, 2), kPixPicture, true);
            pane->SetFramed(true);
            return pane;
        });
        row("StLb", [style] {
            auto *box =
                new XStringListBox(16, nullptr, XRect(0, 0, 80, 60), true, false, style, true);
            // The scroll bar and the two items are added before the first write, so the round trip
            // covers a filled list box and not just an empty one.
            box->CreateScrollBar();
            box->AddItem(XString("one"), false);
            box->AddItem(XString("two"), false);
            return box;
        });
        row("MovP", [] { return new XMoviePane(17, nullptr, XRect(4, 4, 164, 124)); });
        row("AMov", [] { return new XAutoMoviePane(18, nullptr, XRect(0, 0, 80, 60)); });
        row("Snd ", [] { return new XSound(kWaveId); });
        row("RcSd", [] {
            XMemHandle samples(8, 1);
            samples.GetPtr()[3] = 9;
            return new XMemorySound(samples, 11025, 16);
        });
        return rows;
    }
};

TEST_F(StockClassRegistryTest, EveryRegisteredClassRoundTripsToTheSameBytes) {
    const std::map<uint32_t, Sample> rows = Samples();
    // The walk follows the registry's own list, not the table: a standard class without a row
    // fails below, while a row whose code is not in this list is not run. The two sound codes are
    // added by hand, so another class outside the standard list needs its own line here.
    std::vector<uint32_t> codes(XReanimator::kStandardClassCodes.begin(),
                                XReanimator::kStandardClassCodes.end());
    codes.push_back(Code("Snd "));
    codes.push_back(Code("RcSd"));
    for (const uint32_t code : codes) {
        const std::string name = FourCharCodeToText(code);
        SCOPED_TRACE(name);
        auto found = rows.find(code);
        ASSERT_TRUE(XReanimator::Get().IsRegistered(code)) << "'" << name << "' is not registered";
        // Must stay an assert ahead of the use of `found`, which would otherwise be read at the
        // map's end.
        ASSERT_NE(found, rows.end()) << "'" << name << "' is registered but has no sample";
        std::unique_ptr<XStreamable> made = found->second.make();
        std::vector<std::string> written{Written(*made)};
        // Four passes give five byte strings, written[0] from the maker's object and written[1] to
        // written[4] each from the object read out of the one before.
        for (int pass = 0; pass < 4; ++pass) {
            std::unique_ptr<XStreamable> read = ReadBack(written.back());
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetClassCode(), code);
            written.push_back(Written(*read));
        }
        // Both strings come after at least two reads, so this holds for normalised rows too. For
        // the Pane row, written[0], written[2] and written[4] have the children in one order, and
        // written[1] and written[3] in the other.
        EXPECT_EQ(written[4], written[2]);
        if (!found->second.normalised) {
            EXPECT_EQ(written[2], written[0]);
        } else {
            // The first read has to change something, so a row marked normalised without need
            // fails. For RptB the transparency is dropped in the first read and the opaque flag
            // settles in the second, which is why the comparison above starts at written[2].
            EXPECT_NE(written[1], written[0]);
        }
    }
}

} // namespace

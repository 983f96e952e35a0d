#pragma once
// The scene in which an activity's sample save and open dialogs are shown as the activity shows
// them: in its own colours, lifted by the default gamma. The name box starts with the activity's
// name for a new work, the dim OK is dimmer than the live one, a name longer than the box stays
// inside it, and every screen is kept as a PNG picture in the test program's frames folder (or
// $HARROW_FRAMES_DIR).

#include "activities/services/files/CSaveDialog.h"
#include "activities/services/files/FileDialogRunners.h"
#include "framework/controls/XTextBoxAnimation.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XOutFileStream.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPixelMap.h"
#include "tests/activities/services/RunnerScene.h"
#include "tests/activities/services/ScreenFrames.h"
#include "tests/support/CurrentLayer.h"
#include "tests/support/FrameSaver.h"
#include "text/CTextBuffer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace runnertest {

inline constexpr int32_t kPlainPaneId = 3;
// The 340 x 450 face stands centred on the pane; what lies on it, in its own coordinates.
inline const XPoint kDialogAt(150, 15);
inline const XRect kOKButton(221, 373, 221 + 80, 373 + 26);
inline const XPoint kWorkThumbnail(171, 48);
inline const XPoint kFirstCell(11 + 36, 85 + 36);

struct Activity {
    const char *name;
    int32_t dialogBase;   // the sprites of its file dialogs
    int32_t palette;      // the colours it shows them in
    int32_t baseNameText; // the name a new work starts with
    uint32_t fileType;
    SaveDialogMaker maker; // none: the plain dialog
};

inline double Channel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double Luminance(const XRGBColor &c) {
    return 0.2126 * Channel(c.GetRed()) + 0.7152 * Channel(c.GetGreen()) +
           0.0722 * Channel(c.GetBlue());
}

inline std::string S(const XString &s) {
    return std::string(s.GetData(), s.GetLength());
}

class FileDialogFacesScene : public RunnerScene {
protected:
    void SetUp() override {
        RunnerScene::SetUp();
        AddResourceFetcher(new XOrbFetcher(XFileSpec(
            XString(std::string(HARROW_SAMPLE_DATA_DIR).append("/Harrowme.ORB").c_str()))));
        PutImage(kPlainPaneId, kScreenWidth, kScreenHeight,
                 [](int32_t x, int32_t y) { return 140 + (x / 40 + y / 40) % 2 * 20; });
        layers_.background->SetPictureID(kPlainPaneId);
        CAdultPrefs().SetChallengeFolder(Folder("challenges"));
    }
    void TearDown() override {
        SetGamma(0.0);
        RunnerScene::TearDown();
    }

    // The activity's colours as the screen shows them, with the default gamma.
    void ShowIn(int32_t palette) {
        SetGamma(CAdultPrefs::kDefaultGamma);
        colours_ = std::make_unique<XColorTable>(palette);
        runnertest::TakeColours(*colours_, image_);
    }

    // Keeps the pane's screen as `name`.png.
    void Frame(const std::string &name) {
        pane_->FlushDamage();
        runnertest::KeepScreen(Screen(), kScreenWidth, kScreenHeight, image_, HARROW_FRAMES_DIR,
                               name);
    }

    // The mean luminance of the OK button as shown.
    double OKLuminance() {
        pane_->FlushDamage();
        double sum = 0.0;
        for (int32_t y = kOKButton.top; y < kOKButton.bottom; ++y) {
            for (int32_t x = kOKButton.left; x < kOKButton.right; ++x) {
                sum += Luminance(colours_->GetEntry(
                    pixeltest::PixelAt(Screen(), kDialogAt.x + x, kDialogAt.y + y)));
            }
        }
        return sum / (kOKButton.Width() * kOKButton.Height());
    }

    // The contrast of two colours of the activity's palette, as shown (1 to 21).
    double Contrast(int32_t a, int32_t b) const {
        const double la = Luminance(colours_->GetEntry(a));
        const double lb = Luminance(colours_->GetEntry(b));
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    // The face asks for the picture to go into an empty box: every cell of the empty table
    // shows one, its edge standing out from the well around it and from its inside.
    void ExpectAnEmptyBoxInEachCell() {
        pane_->FlushDamage();
        const auto at = [this](XPoint p) {
            return pixeltest::PixelAt(Screen(), kDialogAt.x + p.x, kDialogAt.y + p.y);
        };
        for (int32_t row = 0; row < 3; ++row) {
            for (int32_t column = 0; column < 4; ++column) {
                const XPoint cell = CSaveDialog::kTablePosition + XPoint(73 * column, 85 * row);
                for (const XPoint &edge : {XPoint(2, 36), XPoint(36, 2)}) {
                    const XPoint outside = edge.x == 2 ? XPoint(1, 36) : XPoint(36, 1);
                    const XPoint inside = edge.x == 2 ? XPoint(4, 36) : XPoint(36, 4);
                    EXPECT_GE(Contrast(at(cell + edge), at(cell + outside)), 3.0)
                        << "cell " << column << ", " << row;
                    EXPECT_GE(Contrast(at(cell + edge), at(cell + inside)), 3.0)
                        << "cell " << column << ", " << row;
                }
            }
        }
    }

    // The screen's pixels on the name box's rows, left and right of it, across the face.
    std::vector<uint8_t> BesideTheNameBox() {
        pane_->FlushDamage();
        const XRect box = SaveDialog()->GetNameBox()->GetBoundsRect();
        std::vector<uint8_t> pixels;
        for (int32_t y = box.top; y < box.bottom; ++y) {
            for (int32_t x = kDialogAt.x; x < kDialogAt.x + 340; ++x) {
                if (x < box.left || x >= box.right) {
                    pixels.push_back(pixeltest::PixelAt(Screen(), x, y));
                }
            }
        }
        return pixels;
    }

    CSaveDialog *SaveDialog() {
        for (int32_t i = 0; i < layers_.animation->GetAnimationCount(); ++i) {
            if (auto *d = dynamic_cast<CSaveDialog *>(layers_.animation->GetAnimationByIndex(i))) {
                return d;
            }
        }
        return nullptr;
    }

    // Each activity's save dialog: the name box holds the new work's name, all of it selected so
    // that typing replaces it; OK is dim until the picture lies in a cell and a name is typed,
    // and then lights up. Then the open dialog.
    void ShowDialogsOf(const Activity &a) {
        ShowIn(a.palette);
        const std::string baseName = S(CTextBuffer(a.baseNameText).ToXString());
        // The name of one work, as a child would give it, not a list's (the Air Show's folder
        // takes the same text).
        EXPECT_EQ(baseName.rfind("My ", 0), 0U) << baseName;
        const XDirSpec works = Folder(std::string(a.name) + "-works");
        double dim = 0.0;
        double live = 0.0;
        std::vector<uint8_t> beside;
        Step([&] {
            Frame(std::string(a.name) + "-save-dialog");
            beside = BesideTheNameBox();
            ExpectAnEmptyBoxInEachCell();
            CSaveDialog *dialog = SaveDialog();
            ASSERT_NE(dialog, nullptr);
            const XTextBoxAnimation *nameBox = dialog->GetNameBox();
            EXPECT_EQ(S(nameBox->GetText()), baseName);
            EXPECT_EQ(nameBox->GetSelStart(), 0);
            EXPECT_EQ(nameBox->GetSelEnd(), static_cast<int32_t>(baseName.size()));
            EXPECT_FALSE(dialog->IsOKActive());
            dim = OKLuminance();
            Drag(kDialogAt + kWorkThumbnail, kDialogAt + kFirstCell);
        });
        Step([&] { Type("Kite"); });
        Step([&] {
            Frame(std::string(a.name) + "-save-dialog-named");
            CSaveDialog *dialog = SaveDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(S(dialog->GetNameBox()->GetText()), "Kite") << "typing replaced the name";
            EXPECT_TRUE(dialog->IsOKActive());
            live = OKLuminance();
            for (size_t i = 0; i < 4; ++i) {
                Key(platform::VK_BACK);
            }
            Type(baseName + " and a big blue dog");
        });
        // A name longer than the box scrolls inside it: the "Name:" label and the face beside
        // the box keep their pixels, then and once the name is shortened again, when it shows
        // from its start.
        Step([&] {
            Frame(std::string(a.name) + "-save-dialog-long-name");
            const XTextBoxAnimation *nameBox = SaveDialog()->GetNameBox();
            EXPECT_EQ(S(nameBox->GetText()), baseName + " and a big blue dog");
            EXPECT_GT(nameBox->GetScroll(), 0);
            EXPECT_EQ(BesideTheNameBox(), beside) << "drawn outside the name box";
            for (size_t i = 0; i < std::string(" and a big blue dog").size(); ++i) {
                Key(platform::VK_BACK);
            }
        });
        Step([&] {
            Frame(std::string(a.name) + "-save-dialog-shortened");
            const XTextBoxAnimation *nameBox = SaveDialog()->GetNameBox();
            EXPECT_EQ(S(nameBox->GetText()), baseName);
            EXPECT_EQ(nameBox->GetScroll(), 0) << "the name shows from its start";
            EXPECT_EQ(BesideTheNameBox(), beside) << "drawn outside the name box";
            Key(platform::VK_ESCAPE);
        });
        std::unique_ptr<XOutFileStream> copy;
        EXPECT_EQ(RunSaveDialog(testsupport::CurrentLayer(), works,
                                pixeltest::FilledMap(64, 64, 200), MakeFourCharCode("FrWd"),
                                a.fileType, XString(baseName.c_str()), XString("wrk"), a.dialogBase,
                                nullptr, a.maker, a.maker ? &copy : nullptr),
                  nullptr);
        EXPECT_GT(live, 0.0);
        EXPECT_LT(dim, live * 0.8) << "the dim OK is clearly dimmer than the live one";

        Step([&] {
            Frame(std::string(a.name) + "-open-dialog");
            Key(platform::VK_ESCAPE);
        });
        EXPECT_EQ(RunOpenDialog(testsupport::CurrentLayer(), works, XString("wrk"), a.dialogBase,
                                nullptr, nullptr, false),
                  nullptr);
    }

    orbexport::ExportedImage image_;
    std::unique_ptr<XColorTable> colours_;
};

} // namespace runnertest

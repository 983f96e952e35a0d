// The row kernels under the buffer copies: every set this processor runs must match the scalar
// set byte for byte, over short rows (where the vector forms are all tail), every alignment of
// both rows and every density of transparent pixels, and must write nothing outside the row.
// The buffer-level cases run the copies through whichever set is active; CTest runs this
// program once per set with HARROW_DIB_KERNEL forcing it.

#include "framework/media/DibRowKernels.h"
#include "framework/media/CDibG.h"
#include "tests/framework/media/RowOrderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr DibRowKernel kAllKernels[] = {DibRowKernel::kScalar, DibRowKernel::kSse2,
                                        DibRowKernel::kAvx2, DibRowKernel::kAvx512Bw};

// Bytes of which about `zeroPercent` in a hundred are 0.
std::vector<uint8_t> RandomBytes(std::mt19937 &random, size_t n, int zeroPercent) {
    std::vector<uint8_t> bytes(n);
    for (uint8_t &b : bytes) {
        b = static_cast<int>(random() % 100) < zeroPercent
                ? 0
                : static_cast<uint8_t>(1 + random() % 255);
    }
    return bytes;
}

enum class RowForm { kTransparent, kReversed, kReversedTransparent };

DibRowFunction FormOf(const DibRowKernelSet &set, RowForm form) {
    switch (form) {
    case RowForm::kTransparent:
        return set.transparent;
    case RowForm::kReversed:
        return set.reversed;
    case RowForm::kReversedTransparent:
        return set.reversedTransparent;
    }
    return nullptr;
}

// What the rules say the row becomes, one byte at a time.
void ModelRow(RowForm form, uint8_t *dest, const uint8_t *source, int32_t width) {
    for (int32_t i = 0; i < width; ++i) {
        const uint8_t value = form == RowForm::kTransparent ? source[i] : source[width - 1 - i];
        if (form == RowForm::kReversed || value != 0) {
            dest[i] = value;
        }
    }
}

class DibRowKernelTest : public ::testing::TestWithParam<DibRowKernel> {};

TEST_P(DibRowKernelTest, EveryFormMatchesTheScalarRowsAndStaysInsideTheRow) {
    const DibRowKernel kernel = GetParam();
    if (!IsDibRowKernelSupported(kernel)) {
        GTEST_SKIP() << "this processor does not run " << GetDibRowKernelSet(kernel).name;
    }
    const DibRowKernelSet &set = GetDibRowKernelSet(kernel);
    const DibRowKernelSet &scalar = GetDibRowKernelSet(DibRowKernel::kScalar);
    ASSERT_EQ(set.kernel, kernel);
    std::mt19937 random(static_cast<uint32_t>(kernel) + 11);
    constexpr size_t kArea = 256;
    for (RowForm form :
         {RowForm::kTransparent, RowForm::kReversed, RowForm::kReversedTransparent}) {
        for (int zeroPercent : {0, 10, 50, 90, 100}) {
            for (int trial = 0; trial < 300; ++trial) {
                const int32_t width = static_cast<int32_t>(random() % 71);
                const size_t sourceAt = random() % 64;
                const size_t destAt = random() % 64;
                const std::vector<uint8_t> source = RandomBytes(random, kArea, zeroPercent);
                const std::vector<uint8_t> before = RandomBytes(random, kArea, 0);
                std::vector<uint8_t> expected = before;
                ModelRow(form, expected.data() + destAt, source.data() + sourceAt, width);
                std::vector<uint8_t> fromScalar = before;
                FormOf(scalar, form)(fromScalar.data() + destAt, source.data() + sourceAt, width);
                std::vector<uint8_t> fromKernel = before;
                FormOf(set, form)(fromKernel.data() + destAt, source.data() + sourceAt, width);
                const std::string where =
                    std::string(set.name) + " form " + std::to_string(static_cast<int>(form)) +
                    " width " + std::to_string(width) + " source at " + std::to_string(sourceAt) +
                    " dest at " + std::to_string(destAt) + " zeros " + std::to_string(zeroPercent) +
                    "%";
                ASSERT_EQ(fromScalar, expected) << where;
                ASSERT_EQ(fromKernel, fromScalar) << where;
            }
        }
    }
}

// A row moved left within itself (the transparent copy of a buffer onto itself) reads each
// block before the blocks left of it are written.
TEST_P(DibRowKernelTest, TransparentRowMovingLeftWithinItselfMatchesTheScalarRow) {
    const DibRowKernel kernel = GetParam();
    if (!IsDibRowKernelSupported(kernel)) {
        GTEST_SKIP() << "this processor does not run " << GetDibRowKernelSet(kernel).name;
    }
    std::mt19937 random(5);
    for (int trial = 0; trial < 200; ++trial) {
        const int32_t width = static_cast<int32_t>(random() % 200);
        const size_t shift = 1 + random() % 70;
        const std::vector<uint8_t> start = RandomBytes(random, 300, 30);
        std::vector<uint8_t> expected = start;
        for (int32_t i = 0; i < width; ++i) {
            if (expected[shift + static_cast<size_t>(i)] != 0) {
                expected[static_cast<size_t>(i)] = expected[shift + static_cast<size_t>(i)];
            }
        }
        std::vector<uint8_t> row = start;
        GetDibRowKernelSet(kernel).transparent(row.data(), row.data() + shift, width);
        ASSERT_EQ(row, expected) << "width " << width << " shift " << shift;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, DibRowKernelTest, ::testing::ValuesIn(kAllKernels),
                         [](const auto &paramInfo) {
                             return GetDibRowKernelSet(paramInfo.param).name;
                         });

TEST(DibRowKernelChoiceTest, TheVariableForcesAKernelTheProcessorRuns) {
    const DibRowKernel best = ChooseDibRowKernel(nullptr);
    EXPECT_TRUE(IsDibRowKernelSupported(best));
    for (DibRowKernel kernel : kAllKernels) {
        if (IsDibRowKernelSupported(kernel)) {
            EXPECT_EQ(ChooseDibRowKernel(GetDibRowKernelSet(kernel).name), kernel);
            EXPECT_LE(static_cast<int>(kernel), static_cast<int>(best));
        }
    }
    EXPECT_EQ(ChooseDibRowKernel("no such kernel"), best);
    EXPECT_EQ(ChooseDibRowKernel("scalar"), DibRowKernel::kScalar);
    // The copies use what the variable of this run asks for.
    EXPECT_EQ(GetActiveDibRowKernels().kernel, ChooseDibRowKernel(std::getenv(kDibKernelVariable)));
}

// ---- The copies through the active kernel, in both row orders -------------------------------

class DibKernelCopyTest : public dibtest::RowOrderTest {
protected:
    static std::unique_ptr<CDibG> Random(std::mt19937 &random, int32_t w, int32_t h,
                                         int zeroPercent) {
        auto dib = std::make_unique<CDibG>();
        dib->Create(w, h, nullptr);
        const std::vector<uint8_t> bytes =
            RandomBytes(random, static_cast<size_t>(dib->GetImageSize()), zeroPercent);
        std::copy(bytes.begin(), bytes.end(), dib->GetBits());
        return dib;
    }
};

// Straight, mirrored and flipped copies of random rectangles (widths 0 to 70 at every offset)
// against the per-pixel rule: destination (x, y) takes the source pixel the flags point at,
// unless the copy is transparent and that pixel is 0.
TEST_P(DibKernelCopyTest, CopiesMatchThePerPixelRuleWhateverTheKernel) {
    std::mt19937 random(GetParam() ? 3 : 4);
    constexpr int32_t kW = 150;
    constexpr int32_t kH = 6;
    for (int trial = 0; trial < 400; ++trial) {
        const int zeroPercent = static_cast<int>(random() % 101);
        auto source = Random(random, kW, kH, zeroPercent);
        auto dest = Random(random, kW, kH, 0);
        const auto before =
            std::vector<uint8_t>(dest->GetBits(), dest->GetBits() + dest->GetImageSize());
        const int32_t w = static_cast<int32_t>(random() % 71);
        const int32_t h = 1 + static_cast<int32_t>(random() % kH);
        const XPoint a(static_cast<int32_t>(random() % (kW - 70)), 0);
        const XPoint b(static_cast<int32_t>(random() % (kW - 70)),
                       static_cast<int32_t>(random() % 2));
        const uint32_t flags = random() % 8;
        dest->CopyBits(*source, XRect(b, XSize(w, h)), XRect(a, XSize(w, h)), nullptr, flags);

        const bool mirror = (flags & CDibG::kMirror) != 0;
        const bool flip = (flags & CDibG::kFlip) != 0;
        const bool transparent = (flags & CDibG::kTransparent) != 0;
        for (int32_t y = 0; y < kH; ++y) {
            for (int32_t x = 0; x < kW; ++x) {
                const size_t at = static_cast<size_t>(dest->GetRowOffset(y) + x);
                uint8_t expected = before[at];
                const int32_t c = x - b.x;
                const int32_t r = y - b.y;
                if (c >= 0 && c < w && r >= 0 && r < h && b.y + r < kH) {
                    const int32_t sx = a.x + (mirror ? w - 1 - c : c);
                    const int32_t sy = a.y + (flip ? h - 1 - r : r);
                    if (sy < kH) {
                        const uint8_t value = source->GetPixel(sx, sy);
                        if (!transparent || value != 0) {
                            expected = value;
                        }
                    }
                }
                ASSERT_EQ(dest->GetPixel(x, y), expected)
                    << "kernel " << GetActiveDibRowKernels().name << " trial " << trial << " at ("
                    << x << ", " << y << ") flags " << flags << " width " << w;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothRowOrders, DibKernelCopyTest, ::testing::Bool(),
                         dibtest::RowOrderName);

} // namespace

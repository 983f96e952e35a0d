// Decoding a 640 x 480 PCX picture beside libavcodec's PCX decoder on the same file bytes, the
// ratio (our time over theirs) a counter, x_libavcodec. Both sides do the same work per decode:
// parse the header, read the 768-colour palette (ours into a colour table, theirs into its
// 32-bit palette) and decode every row into 8-bit pixels; libavcodec decodes from one packet
// made before the loop. Our clipped path (a quarter of the picture through the row table) is
// measured alone.

#include "bench/SideBySide.h"
#include "framework/media/XPcxBits.h"
#include "framework/media/XPcxData.h"
#include "tools/imagelib/ImageWriter.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

// A picture like the game's: flat areas and gradients that code as runs, and a band of detail
// (one value in three differs from its neighbour) that codes mostly as single values.
const std::vector<uint8_t> &PcxFile() {
    static const std::vector<uint8_t> file = [] {
        imagewriter::Picture picture{kWidth, kHeight,
                                     std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight)};
        std::mt19937 random(1);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                uint8_t value = static_cast<uint8_t>(10 + (x / 20 + (y / 24) * 7) % 236);
                if (y >= 160 && y < 320 && random() % 3 == 0) {
                    value = static_cast<uint8_t>(10 + random() % 236);
                }
                picture.pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = value;
            }
        }
        std::array<imagewriter::Rgb, 256> palette{};
        for (int i = 0; i < 256; ++i) {
            palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2),
                                               static_cast<uint8_t>(255 - i)};
        }
        return imagewriter::WritePcx(picture, palette);
    }();
    return file;
}

uint8_t *Identity() {
    static uint8_t table[256];
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<uint8_t>(i);
    }
    return table;
}

// The middle quarter of the picture through the row table, as a sprite draw clipped by the
// screen's edge decodes it.
void BM_PcxDecodeOursClipped(benchmark::State &state) {
    const std::vector<uint8_t> &file = PcxFile();
    XPcxData data(file.data(), static_cast<int32_t>(file.size()));
    data.SetBase(file.data());
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    XPixelRows rows{pixels.data(), kWidth, kWidth, kHeight};
    const XRect middle(160, 120, 480, 360);
    for (auto _ : state) {
        data.Decode(rows, middle, middle, Identity());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * middle.Width() * middle.Height());
}
BENCHMARK(BM_PcxDecodeOursClipped);

void BM_PcxDecode(benchmark::State &state) {
    const std::vector<uint8_t> &file = PcxFile();
    const int32_t size = static_cast<int32_t>(file.size());
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_PCX);
    if (codec == nullptr) {
        state.SkipWithError("libavcodec has no PCX decoder");
        return;
    }
    AVCodecContext *context = avcodec_alloc_context3(codec);
    context->thread_count = 1;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        state.SkipWithError("libavcodec's PCX decoder did not open");
        return;
    }
    AVPacket *packet = av_packet_alloc();
    if (av_new_packet(packet, size) < 0) {
        state.SkipWithError("no memory for the packet");
    } else {
        std::memcpy(packet->data, file.data(), file.size());
    }
    AVFrame *frame = av_frame_alloc();

    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    XPixelRows rows{pixels.data(), kWidth, kWidth, kHeight};
    const XRect whole(0, 0, kWidth, kHeight);
    int32_t colors = 0;
    bench::SideBySide(state,
                      [&] {
                          XPcxData data(file.data(), size);
                          colors += data.GetColorTable(file.data(), size)->GetCount();
                          data.SetBase(file.data());
                          data.Decode(rows, whole, whole, Identity());
                          benchmark::DoNotOptimize(pixels.data());
                          benchmark::ClobberMemory();
                      },
                      {{"libavcodec", [&] {
                            if (avcodec_send_packet(context, packet) < 0 ||
                                avcodec_receive_frame(context, frame) < 0) {
                                state.SkipWithError("libavcodec failed to decode the picture");
                                return;
                            }
                            benchmark::DoNotOptimize(frame->data[0]);
                            av_frame_unref(frame);
                        }}});
    benchmark::DoNotOptimize(colors);
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
}
BENCHMARK(BM_PcxDecode)->UseManualTime();

} // namespace

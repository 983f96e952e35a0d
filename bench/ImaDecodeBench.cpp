// Decoding a minute of IMA ADPCM (22050 Hz mono, 1024-byte blocks, as the game's 'IMA '
// resources are) into 16-bit PCM: our decoder on the whole file at the file's own format, and
// at a different output format (stereo 44100 Hz, which adds the conversion), beside libavcodec's
// adpcm_ima_wav decoder on the same blocks, so the ratio to a widely used decoder is visible.
// (libavcodec rounds each step slightly differently; the work per sample is the same.)

#include "framework/sound/CSimpleAdpcm.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 22050;
constexpr int32_t kBlockAlign = 1024;
constexpr int32_t kSamplesPerBlock = 1 + 2 * (kBlockAlign - 4);
constexpr int32_t kBlocks = (kRate * 60 + kSamplesPerBlock - 1) / kSamplesPerBlock;

void Put16(std::string &out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string &out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Blocks of random nibbles under valid headers: every step of the tables gets used.
const std::string &ImaBlocks() {
    static const std::string blocks = [] {
        std::mt19937 random(7);
        std::string data;
        for (int32_t b = 0; b < kBlocks; ++b) {
            Put16(data, static_cast<uint16_t>(random() & 0x7FFF));
            data += static_cast<char>(random() % 89);
            data += '\0';
            for (int32_t i = 4; i < kBlockAlign; ++i) {
                data += static_cast<char>(random() & 0xFF);
            }
        }
        return data;
    }();
    return blocks;
}

const std::string &ImaFile() {
    static const std::string file = [] {
        const std::string &data = ImaBlocks();
        std::string out = "RIFF";
        Put32(out, static_cast<uint32_t>(4 + 28 + 8 + data.size()));
        out += "WAVEfmt ";
        Put32(out, 20);
        Put16(out, 17);
        Put16(out, 1);
        Put32(out, kRate);
        Put32(out, kRate * kBlockAlign / kSamplesPerBlock);
        Put16(out, kBlockAlign);
        Put16(out, 4);
        Put16(out, 2);
        Put16(out, kSamplesPerBlock);
        out += "data";
        Put32(out, static_cast<uint32_t>(data.size()));
        return out + data;
    }();
    return file;
}

void DecodeOurs(benchmark::State &state, const SWaveFormatEx *format) {
    const std::string &file = ImaFile();
    CSimpleAdpcm decoder;
    for (auto _ : state) {
        if (decoder.Decode(file.data(), static_cast<int32_t>(file.size()), format) != 0) {
            state.SkipWithError("decode failed");
            return;
        }
        benchmark::DoNotOptimize(decoder.GetPcmData());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kBlocks} * kSamplesPerBlock);
}

void BM_ImaDecodeOurs(benchmark::State &state) {
    DecodeOurs(state, nullptr);
}
BENCHMARK(BM_ImaDecodeOurs)->Unit(benchmark::kMillisecond);

void BM_ImaDecodeOursToStereo44k(benchmark::State &state) {
    const SWaveFormatEx format = SWaveFormatEx::Pcm(2, 44100, 16);
    DecodeOurs(state, &format);
}
BENCHMARK(BM_ImaDecodeOursToStereo44k)->Unit(benchmark::kMillisecond);

void BM_ImaDecodeLibavcodec(benchmark::State &state) {
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_IMA_WAV);
    AVCodecContext *context = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
    if (context == nullptr) {
        state.SkipWithError("no adpcm_ima_wav decoder");
        return;
    }
    context->sample_rate = kRate;
    av_channel_layout_default(&context->ch_layout, 1);
    context->block_align = kBlockAlign;
    context->bits_per_coded_sample = 4;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        state.SkipWithError("cannot open the decoder");
        return;
    }
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    const std::string &data = ImaBlocks();
    std::vector<int16_t> pcm(static_cast<size_t>(kBlocks) * kSamplesPerBlock);
    for (auto _ : state) {
        size_t at = 0;
        for (int32_t b = 0; b < kBlocks; ++b) {
            av_new_packet(packet, kBlockAlign);
            std::memcpy(packet->data, data.data() + static_cast<size_t>(b) * kBlockAlign,
                        kBlockAlign);
            avcodec_send_packet(context, packet);
            av_packet_unref(packet);
            while (avcodec_receive_frame(context, frame) == 0) {
                const auto *samples = reinterpret_cast<const int16_t *>(frame->data[0]);
                std::memcpy(pcm.data() + at, samples, static_cast<size_t>(frame->nb_samples) * 2);
                at += static_cast<size_t>(frame->nb_samples);
                av_frame_unref(frame);
            }
        }
        benchmark::DoNotOptimize(pcm.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kBlocks} * kSamplesPerBlock);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
}
BENCHMARK(BM_ImaDecodeLibavcodec)->Unit(benchmark::kMillisecond);

} // namespace

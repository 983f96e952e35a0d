// Decoding a minute of IMA ADPCM (22050 Hz mono, 1024-byte blocks, as the game's 'IMA '
// resources are) into 16-bit PCM: our decoder on the whole file at the file's own format, and
// at a different output format (stereo 44100 Hz, which adds the conversion), in pairs with
// libavcodec's adpcm_ima_wav decoder on the same blocks and with our plain decode, so the
// ratios to a widely used decoder and of the conversion to the decode are printed.
// (libavcodec rounds each step slightly differently; the work per sample is the same.)

#include "bench/SideBySide.h"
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

// Our decoder on the whole file, into `format` (null: the file's own).
class OurDecode {
public:
    explicit OurDecode(const SWaveFormatEx *format) : format_(format) {}
    bool Run() {
        const std::string &file = ImaFile();
        const bool ok =
            decoder_.Decode(file.data(), static_cast<int32_t>(file.size()), format_) == 0;
        benchmark::DoNotOptimize(decoder_.GetPcmData());
        benchmark::ClobberMemory();
        return ok;
    }

private:
    const SWaveFormatEx *format_;
    CSimpleAdpcm decoder_;
};

// libavcodec's adpcm_ima_wav decoder, block by block, into one buffer.
class LibavcodecDecode {
public:
    LibavcodecDecode() {
        const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_IMA_WAV);
        context_ = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
        if (context_ == nullptr) {
            throw std::runtime_error("no adpcm_ima_wav decoder");
        }
        context_->sample_rate = kRate;
        av_channel_layout_default(&context_->ch_layout, 1);
        context_->block_align = kBlockAlign;
        context_->bits_per_coded_sample = 4;
        if (avcodec_open2(context_, codec, nullptr) < 0) {
            avcodec_free_context(&context_);
            throw std::runtime_error("cannot open the decoder");
        }
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        pcm_.resize(static_cast<size_t>(kBlocks) * kSamplesPerBlock);
    }
    ~LibavcodecDecode() {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&context_);
    }
    LibavcodecDecode(const LibavcodecDecode &) = delete;
    LibavcodecDecode &operator=(const LibavcodecDecode &) = delete;

    void Run() {
        const std::string &data = ImaBlocks();
        size_t at = 0;
        for (int32_t b = 0; b < kBlocks; ++b) {
            av_new_packet(packet_, kBlockAlign);
            std::memcpy(packet_->data, data.data() + static_cast<size_t>(b) * kBlockAlign,
                        kBlockAlign);
            avcodec_send_packet(context_, packet_);
            av_packet_unref(packet_);
            while (avcodec_receive_frame(context_, frame_) == 0) {
                const auto *samples = reinterpret_cast<const int16_t *>(frame_->data[0]);
                std::memcpy(pcm_.data() + at, samples, static_cast<size_t>(frame_->nb_samples) * 2);
                at += static_cast<size_t>(frame_->nb_samples);
                av_frame_unref(frame_);
            }
        }
        benchmark::DoNotOptimize(pcm_.data());
        benchmark::ClobberMemory();
    }

private:
    AVCodecContext *context_ = nullptr;
    AVPacket *packet_ = nullptr;
    AVFrame *frame_ = nullptr;
    std::vector<int16_t> pcm_;
};

// Our decoding at the file's own format beside libavcodec's ("x_libavcodec").
void BM_ImaDecode(benchmark::State &state) {
    OurDecode ours(nullptr);
    LibavcodecDecode libavcodec;
    bench::SideBySide(state, [&] { ours.Run(); }, {{"libavcodec", [&] { libavcodec.Run(); }}});
    state.SetItemsProcessed(state.iterations() * int64_t{kBlocks} * kSamplesPerBlock);
}
BENCHMARK(BM_ImaDecode)->UseManualTime()->Unit(benchmark::kMillisecond);

// Decoding into stereo 44100 Hz, which adds the conversion, beside the decoding alone
// ("x_decode", the conversion's cost as a share of the decode) and libavcodec's.
void BM_ImaDecodeToStereo44k(benchmark::State &state) {
    const SWaveFormatEx format = SWaveFormatEx::Pcm(2, 44100, 16);
    OurDecode converted(&format);
    OurDecode decode(nullptr);
    LibavcodecDecode libavcodec;
    bench::SideBySide(
        state, [&] { converted.Run(); },
        {{"decode", [&] { decode.Run(); }}, {"libavcodec", [&] { libavcodec.Run(); }}});
    state.SetItemsProcessed(state.iterations() * int64_t{kBlocks} * kSamplesPerBlock);
}
BENCHMARK(BM_ImaDecodeToStereo44k)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

/*
 * Runs a palette fade as a synchronous loop: work out the colours of a step, animate the palette,
 * ask the host to present, wait. The wait is set once, from the time the first step took, and
 * overruns are carried from one wait to the next. Waiting can also pump messages through one
 * process-wide hook, and a waiting quit leaves the loop as an exception.
 */
#include "framework/media/CPalAnim.h"

#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"
#include "platform/MulDiv.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

MessagePump gPump = nullptr;

// The difference is taken as a signed 32-bit value, so falling channels work too: from 200 to 100
// at step 33 gives 200 - 33 = 167.
uint8_t Channel(uint8_t from, uint8_t to, int32_t step) {
    return static_cast<uint8_t>(from + MulDiv(int32_t{to} - from, step, CPalAnim::kEndStep));
}

void RequestPresent() {
    if (platform::Host *host = platform::GetHost()) {
        host->RequestPresent();
    }
}

} // namespace

CPalAnim::CPalAnim(platform::CPalette *palette, int32_t durationMs, bool pump)
    : palette_(palette), duration_(durationMs), pump_(pump) {}

void CPalAnim::Interpolate(int32_t step, int32_t start, int32_t count,
                           const platform::PaletteEntry *from, const platform::PaletteEntry *to,
                           platform::PaletteEntry *out) {
    step = std::clamp(step, 0, kEndStep);
    for (int32_t i = start; i < start + count; ++i) {
        out[i].red = Channel(from[i].red, to[i].red, step);
        out[i].green = Channel(from[i].green, to[i].green, step);
        out[i].blue = Channel(from[i].blue, to[i].blue, step);
    }
}

bool CPalAnim::Animate(platform::DeviceContext *dc, const platform::PaletteEntry *target,
                       int32_t first, int32_t count, int32_t fromStep, int32_t toStep) {
    if (dc == nullptr || (dc->GetDeviceCaps(platform::RASTERCAPS) & platform::RC_PALETTE) == 0 ||
        palette_ == nullptr || !palette_->HasHandle() || palette_->GetEntryCount() != 256) {
        return false;
    }
    // Half of the reserved entries lie at each end. With 20 reserved, first 0 and count 256, low
    // is 10 and high is 246, so n is 236 and the target is read from index 10 on.
    const int32_t half = dc->GetDeviceCaps(platform::NUMRESERVED) / 2;
    const int32_t low = std::max(half, first);
    const int32_t high = std::max(std::min(first + count, 256 - half), 0);
    const int32_t n = high - low;
    if (n <= 0) {
        return false;
    }
    try {
        std::vector<platform::PaletteEntry> start(static_cast<size_t>(n));
        palette_->GetPaletteEntries(static_cast<uint32_t>(low), static_cast<uint32_t>(n),
                                    start.data());
        // Interpolate writes only the three colour channels, so the flags handed to AnimatePalette
        // come from this copy.
        std::vector<platform::PaletteEntry> work = start;
        const uint32_t t0 = platform::TickCount();
        uint32_t carry = 0;
        uint32_t wait = 0;
        const int32_t direction = toStep >= fromStep ? 1 : -1;
        const uint32_t steps = static_cast<uint32_t>(std::abs(toStep - fromStep));
        for (int32_t s = fromStep;; s += direction) {
            // Each step starts again from the untouched start colours, so rounding errors do not
            // add up.
            Interpolate(s, 0, n, start.data(), target + (low - first), work.data());
            palette_->AnimatePalette(static_cast<uint32_t>(low), static_cast<uint32_t>(n),
                                     work.data());
            RequestPresent();
            if (s == fromStep) {
                const uint32_t elapsed = std::max<uint32_t>(platform::TickCount() - t0, 1);
                // A one-step fade has nothing to spread its duration over.
                wait = steps == 0 ? 0 : static_cast<uint32_t>(duration_) / (steps * elapsed);
            }
            if (!catchUp_) {
                WaitMilliseconds(wait, pump_);
            } else if (carry < wait) {
                carry = WaitMilliseconds(wait - carry, pump_);
            } else {
                // With a wait of 5 and a carry of 12, two waits are skipped (carry 7, then 2) and
                // the third lasts 3 ms.
                carry -= wait;
            }
            // Tested after the step is shown, so both end steps are drawn and equal ends give one
            // step.
            if (s == toStep) {
                break;
            }
        }
    } catch (...) {
        // A fade that fails (a quit met while pumping) just stops where it is.
    }
    // Also true after an exception, so CPalFader still fades back in.
    return true;
}

bool CPalAnim::FadeTo(platform::DeviceContext *dc, const platform::PaletteEntry *target,
                      int32_t first, int32_t count) {
    return Animate(dc, target, first, count, 0, endStep_);
}

uint32_t WaitMilliseconds(uint32_t ms, bool pump) {
    const uint32_t start = platform::TickCount();
    uint32_t now = start;
    // Unsigned subtraction keeps the elapsed time right when the tick counter wraps. A wait of 0
    // ms returns at once and pumps nothing.
    while (now - start < ms) {
        if (pump) {
            PumpPendingMessages(-1);
        }
        platform::WaitMs(ms - (now - start));
        now = platform::TickCount();
    }
    return now - start - ms;
}

void PumpPendingMessages(int32_t count) {
    // The hook is read again on every turn because a handled message may replace or remove it.
    while ((count == -1 || count > 0) && gPump != nullptr) {
        const PumpResult result = gPump();
        if (result == PumpResult::kNothing) {
            return;
        }
        if (result == PumpResult::kQuitWaiting) {
            throw CUserException();
        }
        if (count > 0) {
            --count;
        }
    }
}

MessagePump SetMessagePump(MessagePump pump) {
    const MessagePump previous = gPump;
    gPump = pump;
    return previous;
}

#pragma once
// Timed palette animation: the fades that hide every change of screen on a palette display.
//
// A fade works on the palette alone. Each step interpolates the animated entries between their
// colours at the start and the target colours and animates the palette (AnimatePalette on the
// entries the identity palette flagged PC_RESERVED), so not one pixel is redrawn. Steps run
// from 0 to 100; the twenty colours the system reserves are never touched.
//
// The fade paces itself by its first step: it measures how long that step took (at least 1 ms)
// and spreads the duration over the remaining steps by waiting duration / (steps x first step)
// ms after every step. A slow machine whose steps take longer than that simply never waits.
// With catch-up on, a wait that overran is taken off the following waits.
//
// Waiting goes through the one busy wait (platform::WaitMs, as XDelay does), so on the headless
// host a fade moves the settable clock instead of sleeping. Everything runs synchronously on the
// main thread; an exception inside a fade ends it silently, leaving the last colours set.

#include "platform/DeviceContext.h"
#include "platform/Palette.h"

#include <cstdint>

class CPalAnim {
public:
    static constexpr int32_t kEndStep = 100;

    CPalAnim(platform::CPalette *palette, int32_t durationMs, bool pump);
    virtual ~CPalAnim() = default;
    CPalAnim(const CPalAnim &) = delete;
    CPalAnim &operator=(const CPalAnim &) = delete;

    // out[i] for i in start..start + count - 1: from[i] + (to[i] - from[i]) x step / 100 per
    // channel, rounded to the nearest integer, with the step held to 0-100. Flags are kept.
    virtual void Interpolate(int32_t step, int32_t start, int32_t count,
                             const platform::PaletteEntry *from, const platform::PaletteEntry *to,
                             platform::PaletteEntry *out);

    // One fade of the entries first..first + count - 1 toward `target` (target[k] belongs to
    // entry first + k), from step `fromStep` to `toStep`. False when there was nothing to do: no
    // DC, not a palette device, no palette, a palette of other than 256 entries, or no entry
    // outside the reserved ones.
    bool Animate(platform::DeviceContext *dc, const platform::PaletteEntry *target, int32_t first,
                 int32_t count, int32_t fromStep, int32_t toStep);
    bool FadeTo(platform::DeviceContext *dc, const platform::PaletteEntry *target, int32_t first,
                int32_t count);

    void SetCatchUp(bool catchUp) { catchUp_ = catchUp; }

protected:
    platform::CPalette *palette_;
    int32_t duration_;
    bool pump_;
    int32_t endStep_ = kEndStep;
    bool catchUp_ = true;
};

// Busy-waits `ms` milliseconds (pumping pending messages on every turn when asked) and answers
// by how many milliseconds the wait overran.
uint32_t WaitMilliseconds(uint32_t ms, bool pump);

// Handles up to `count` pending messages (-1: all of them) through the installed pump. A quit
// message waiting throws CUserException and stays queued.
void PumpPendingMessages(int32_t count);
// What a pump answers for one turn.
enum class PumpResult { kNothing, kHandledOne, kQuitWaiting };
using MessagePump = PumpResult (*)();
// Installs the pump (null: no messages are pumped); returns the previous one.
MessagePump SetMessagePump(MessagePump pump);

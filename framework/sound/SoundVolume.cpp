/*
 * Holds the gain of the program's output and swaps it between the own level and the system level.
 * Three words work together: the current gain, the own level, and the system level that
 * ApplyOwnVolume(1) saves before it overwrites the gain. ApplyOwnVolume(0) and RestoreSystemVolume
 * write back what was last saved, so saving and restoring belong in pairs.
 */
#include "framework/sound/SoundVolume.h"

#include "framework/sound/CSoundDevice.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<uint32_t> gOutputVolume{0xFFFFFFFFu};
bool gOwnVolumeUsed = false;
uint32_t gOwnVolume = 0;
uint32_t gSavedSystemVolume = 0;

// a x b / c rounded to nearest, halves away from zero, as the system's MulDiv.
int64_t MulDiv(int64_t a, int64_t b, int64_t c) {
    // 50 percent of 65535 is (3276750 + 50) / 100 = 32768. A negative product is rounded by its
    // magnitude, because integer division cuts toward zero.
    const int64_t product = a * b;
    return product >= 0 ? (product + c / 2) / c : -((-product + c / 2) / c);
}

uint32_t ToWord(int32_t percent) {
    return static_cast<uint32_t>(std::clamp<int64_t>(MulDiv(percent, 65535, 100), 0, 0xFFFF));
}

void WriteOutputVolume(uint32_t word) {
    // Relaxed order is enough, as no other data is published with the word. Both sides share one
    // atomic, so a reader cannot get a new left level with an old right one.
    gOutputVolume.store(word, std::memory_order_relaxed);
}

uint32_t ReadOutputVolume() {
    return gOutputVolume.load(std::memory_order_relaxed);
}

} // namespace

uint32_t GetOutputVolumeWord() {
    return ReadOutputVolume();
}

uint32_t VolumeWordFromPercent(XPoint percent) {
    // Left 100 and right 50 give 0x8000FFFF.
    return ToWord(percent.y) << 16 | ToWord(percent.x);
}

XPoint PercentFromVolumeWord(uint32_t word) {
    return XPoint(static_cast<int32_t>(MulDiv(word & 0xFFFF, 100, 65535)),
                  static_cast<int32_t>(MulDiv(word >> 16, 100, 65535)));
}

int32_t WaveVolumeSupported() {
    return 1;
}

int32_t InitSoundVolume(int32_t useOwn, int32_t fromSystem, XPoint *percent) {
    if (WaveVolumeSupported() == 0) {
        return 0;
    }
    if (fromSystem != 0) {
        // While the own level is in place the current gain is not the system's, so the saved word
        // is used instead.
        gOwnVolume = IsSoundActive() && gOwnVolumeUsed ? gSavedSystemVolume : ReadOutputVolume();
        if (percent != nullptr) {
            *percent = PercentFromVolumeWord(gOwnVolume);
        }
    } else if (percent != nullptr) {
        gOwnVolume = VolumeWordFromPercent(*percent);
    }
    // Set before the call below, since ApplyOwnVolume does nothing while the flag is off.
    gOwnVolumeUsed = useOwn != 0;
    if (IsSoundActive()) {
        if (gOwnVolumeUsed) {
            ApplyOwnVolume(1);
        } else {
            WriteOutputVolume(gSavedSystemVolume);
        }
    }
    return 1;
}

void ApplyOwnVolume(int32_t flag) {
    if (!gOwnVolumeUsed) {
        return;
    }
    if (flag != 0) {
        // Saved before the write, or the system level would be lost.
        gSavedSystemVolume = ReadOutputVolume();
        WriteOutputVolume(gOwnVolume);
    } else {
        WriteOutputVolume(gSavedSystemVolume);
    }
}

void RestoreSystemVolume(int32_t keepAsOwn) {
    WriteOutputVolume(gSavedSystemVolume);
    if (keepAsOwn != 0) {
        gOwnVolume = gSavedSystemVolume;
    }
}

void SetOwnVolume(XPoint percent) {
    if (gOwnVolumeUsed) {
        SetWaveVolume(percent);
    } else {
        // Only remembered here; the gain changes when the own volume is next put in place.
        gOwnVolume = VolumeWordFromPercent(percent);
    }
}

int32_t IsOwnVolumeUsed() {
    return gOwnVolumeUsed ? 1 : 0;
}

int32_t GetWaveVolume(XPoint *percent) {
    *percent = PercentFromVolumeWord(ReadOutputVolume());
    return 0;
}

int32_t SetWaveVolume(XPoint percent) {
    const uint32_t word = VolumeWordFromPercent(percent);
    WriteOutputVolume(word);
    gOwnVolume = word;
    return 0;
}

uint32_t GetSavedSystemVolumeWord() {
    return gSavedSystemVolume;
}

uint32_t GetOwnVolumeWord() {
    return gOwnVolume;
}

int32_t PanFromLevels(int32_t left, int32_t right) {
    left = std::max(left, 0);
    right = std::max(right, 0);
    const int32_t louder = std::max(left, right);
    // Two silent sides play centred, which also keeps the division below from dividing by zero.
    if (louder == 0) {
        return kPanCentre;
    }
    // Levels 80 and 40 give 50 + (40 - 80) x 50 / 80 = 25; a silent left side gives 100.
    return kPanCentre + (right - left) * kPanCentre / louder;
}

int32_t ToDeviceScale(int32_t percent) {
    // The added 50 rounds to nearest: 25 gives 3225 / 100 = 32. A percent of 101 gives 128 and is
    // cut to 127.
    return std::clamp((percent * 127 + 50) / 100, 0, 127);
}

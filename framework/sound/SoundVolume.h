#pragma once
// The program's volume. A volume word holds the left level in its low 16 bits and the right
// level in its high 16 bits, 0..0xFFFF each; percent pairs are XPoints (x left, y right,
// 0..100).
//
// The "wave-out volume" here is the gain of the program's own output, which the mixer applies
// to everything it plays: the program never touches the desktop's mixer or other programs'
// sound. It starts at full.
//
// With the own volume in use, the program sets its own level while it is the active
// application and puts the previous ("system") level back when it is deactivated
// (SetSoundActive calls ApplyOwnVolume). Without it the output keeps whatever level it has.
//
// The gain is read by the audio thread (GetOutputVolumeWord); everything else is main thread.

#include "framework/core/XPoint.h"

#include <cstdint>

// The gain the mixer applies now.
uint32_t GetOutputVolumeWord();

// 1: the program's output always has a volume.
int32_t WaveVolumeSupported();
// Sets up the own volume: with `fromSystem` it is taken from the current level (into *percent),
// else from *percent; then the own volume is used or not (`useOwn`) and, while the application
// is active, put in place or the saved level restored. 1, or 0 when volume is not supported.
int32_t InitSoundVolume(int32_t useOwn, int32_t fromSystem, XPoint *percent);
// With the own volume in use: 1 saves the current level and puts the own volume in place, 0
// puts the saved level back. Nothing otherwise.
void ApplyOwnVolume(int32_t flag);
// Puts the saved level back; with `keepAsOwn` it also becomes the own volume.
void RestoreSystemVolume(int32_t keepAsOwn);
// The own volume; applied at once when it is in use.
void SetOwnVolume(XPoint percent);
int32_t IsOwnVolumeUsed();
// The current level in percent; 0.
int32_t GetWaveVolume(XPoint *percent);
// Sets the level and keeps it as the own volume; 0.
int32_t SetWaveVolume(XPoint percent);

// Conversions, rounding to nearest: percent = word x 100 / 65535, word = percent x 65535 / 100.
uint32_t VolumeWordFromPercent(XPoint percent);
XPoint PercentFromVolumeWord(uint32_t word);
// The saved level and the own volume word, for inspection.
uint32_t GetSavedSystemVolumeWord();
uint32_t GetOwnVolumeWord();

// Channel levels, volume and pan, from the channel to the mixer. A channel keeps a left and a
// right level, 0..100 each. The device is given a volume, the larger of the two, and a pan on
// 0 (hard left) .. 100 (hard right) with 50 in the middle: balanced levels play centred, and
// the quieter side is taken down in proportion to the louder one. The audible device turns
// both, rounding to nearest, into its own 0..127 scale, on which 64 is the middle; its mixer
// gives the side the pan leans to its full gain and fades the other towards 0.
constexpr int32_t kPanCentre = 50;
int32_t PanFromLevels(int32_t left, int32_t right);
// 0..100 to 0..127 (clamped): 100 is 127 and 50 is 64.
int32_t ToDeviceScale(int32_t percent);

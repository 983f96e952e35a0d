#pragma once
// SampleSpeech: spoken words for the sample sounds, made by espeak-ng at build time.
//
// espeak-ng runs without a shell, the text handed over as one argument after "--", and writes
// a temporary wave file, which is read back, brought to the sound's rate and to a steady level.

#include <cstdint>
#include <string>
#include <vector>

namespace samplegen {

struct Voice {
    std::string name = "en-us+f3";
    int wordsPerMinute = 140;
    int pitch = 60;
};

// The text spoken in the voice, as 16-bit mono samples at `rate`. Throws std::runtime_error
// saying what went wrong when espeak-ng is missing, refuses the voice or makes no sound.
std::vector<int16_t> Speak(const std::string &text, const Voice &voice, uint32_t rate);

} // namespace samplegen

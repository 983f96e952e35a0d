#pragma once
// The resource types the framework's readers and fetchers know, each named once here. A type is
// the four-character code of the resource's kind (see framework/core/FourCharCode.h); a set
// type ends in '#' and names the type of its members beside it.

#include "framework/core/FourCharCode.h"

#include <cstdint>

// Pictures and their colours.
inline constexpr uint32_t kPcxImageType = MakeFourCharCode("PCX "); // 8-bit PCX picture
inline constexpr uint32_t kGcdImageType = MakeFourCharCode("IMG "); // GCD picture
inline constexpr uint32_t kPaletteType = MakeFourCharCode("PAL ");  // colour table
// Texts: tables for the parser, the program's language text and the text engine's texts. A
// text engine lookup takes 'TEX ' before 'TEXT' when both hold the id.
inline constexpr uint32_t kTextType = MakeFourCharCode("TEX ");
inline constexpr uint32_t kTextFileType = MakeFourCharCode("TEXT");
// Sounds: IMA ADPCM and WAVE files.
inline constexpr uint32_t kImaSoundType = MakeFourCharCode("IMA ");
inline constexpr uint32_t kWaveSoundType = MakeFourCharCode("WAVE");
// Long WAVE files played while they are read.
inline constexpr uint32_t kWaveStreamType = MakeFourCharCode("WVS ");

// A font description and a text style naming one ('XFnt', 'TxTr').
inline constexpr uint32_t kFontType = MakeFourCharCode("XFnt");
inline constexpr uint32_t kTextStyleType = MakeFourCharCode("TxTr");

// Resource sets (XResourceSet) and the type of their members.
inline constexpr uint32_t kSpriteSetType = MakeFourCharCode("IMG#");    // of kGcdImageType
inline constexpr uint32_t kImaSoundSetType = MakeFourCharCode("IMA#");  // of kImaSoundType
inline constexpr uint32_t kWaveSoundSetType = MakeFourCharCode("WAV#"); // of kWaveSoundType

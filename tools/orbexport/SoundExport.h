#pragma once
// `orbtool export ARCHIVE TYPE ID OUT.wav`: one sound of an archive as a WAV file a person can
// play: a 'WAVE' resource as stored, an 'IMA ' resource decoded by the game's own decoder to
// 16-bit PCM at the file's own rate and channels.

#include <cstdint>
#include <string>

namespace orbexport {

// 'WAVE' and 'IMA '.
bool IsSoundType(uint32_t type);

// The WAV file of the sound (type 'WAVE' or 'IMA ') from the fetcher chain. Throws
// CResourceException for a missing resource and std::runtime_error for a damaged one (not a
// RIFF WAVE, no 'fmt ' or 'data', IMA data that cannot be decoded).
std::string SoundForExport(uint32_t type, int32_t id);

// Opens the archive, puts it at the head of the chain for the export, and writes the sound
// (see SoundForExport) to `outPath` in one step. Throws std::runtime_error naming the archive,
// or the archive's CFileException when it cannot be opened; nothing is written on failure.
void ExportSoundFromArchive(const std::string &archivePath, uint32_t type, int32_t id,
                            const std::string &outPath);

} // namespace orbexport

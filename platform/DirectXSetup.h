#pragma once
// The multimedia components' set-up, as the launcher asks for it.
//
// Linux has no DirectX to install: the display is Qt's, which the launcher itself already runs
// on, and the sound and input components are SDL2's. So the set-up checks that the library
// standing in for the components asked for can be loaded, and installs nothing. It answers 0
// when it loads, and kSourceFileNotFound, with the library's name on stderr, when it does not.
// The other result codes are those the launcher knows how to tell.

#include <cstdint>
#include <functional>

namespace platform {

// Components, as flags.
inline constexpr uint32_t kSetupDirectDraw = 0x1;
inline constexpr uint32_t kSetupDirectSound = 0x2;
inline constexpr uint32_t kSetupDirectPlay = 0x4;
inline constexpr uint32_t kSetupDisplayDrivers = 0x8;
inline constexpr uint32_t kSetupSoundDrivers = 0x10;
inline constexpr uint32_t kSetupPlayProviders = 0x20;
inline constexpr uint32_t kSetupDirect3D = 0x200;
inline constexpr uint32_t kSetupDirectInput = 0x800;

// Results.
inline constexpr int32_t kSetupSuccess = 0;
inline constexpr int32_t kSetupSuccessRestart = 1;
inline constexpr int32_t kSetupBadWindowsVersion = -1;
inline constexpr int32_t kSetupSourceFileNotFound = -2;
inline constexpr int32_t kSetupBadSourceSize = -3;
inline constexpr int32_t kSetupBadSourceTime = -4;
inline constexpr int32_t kSetupBadSourceVersion = -5;
inline constexpr int32_t kSetupNoDiskSpace = -6;
inline constexpr int32_t kSetupCantFindInf = -7;
inline constexpr int32_t kSetupCantFindDir = -8;
inline constexpr int32_t kSetupInternalError = -9;
inline constexpr int32_t kSetupNtWithNo3D = -10;
inline constexpr int32_t kSetupUnknownOs = -11;
inline constexpr int32_t kSetupUserHitCancel = -12;
inline constexpr int32_t kSetupNotPreinstalledOnNt = -13;

// The library that stands for the sound and input components.
inline constexpr const char *kSoundInputLibrary = "libSDL2-2.0.so.0";

// Checks the components `flags` asks for. `owner` and `rootPath` are accepted for the caller's
// sake and not used: nothing is copied from anywhere.
int32_t DirectXSetupA(void *owner, const char *rootPath, uint32_t flags);

// Test hook: answers whether the named library loads, in place of the system's loader. An empty
// function restores the loader.
using LibraryProbe = std::function<bool(const char *name)>;
void SetSetupLibraryProbeForTesting(LibraryProbe probe);

} // namespace platform

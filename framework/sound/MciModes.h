#pragma once
// The MCI play modes and their names: the movie players and the voice recorder report their
// state in this vocabulary.

#include <cstdint>
#include <string>

// The play modes and their names.
inline constexpr int32_t kMciModeNotReady = 524;
inline constexpr int32_t kMciModeStop = 525;
inline constexpr int32_t kMciModePlay = 526;
inline constexpr int32_t kMciModeRecord = 527;
inline constexpr int32_t kMciModeSeek = 528;
inline constexpr int32_t kMciModePause = 529;
inline constexpr int32_t kMciModeOpen = 530;
// "MCI_MODE_NOT_READY" ... "MCI_MODE_OPEN"; empty outside 524..530.
std::string MciModeName(int32_t mode);

#pragma once
// The movie players' side of the window: the MCI vocabulary the players and their users speak
// (notification results and error codes; the play modes are the sound layer's, since the voice
// recorder reports them too), the movie window registry, the error thrower, and the flag that
// says whether the sound device may follow the application's activation.
//
// The registry. Up to five host windows, each with a map from a 16-bit device id to the player
// that owns that device in that window. A player registers when it opens and leaves when it
// closes; the window hands its destroy, paint and MCI notifications to its players through
// DispatchMovieMessage. Our players post their end of play as an MM_MCINOTIFY through here, so
// the notification reaches the player that still owns the device id, on the main thread, after
// the poll in which the movie ended. Main thread only.

#include "framework/sound/MciModes.h"

#include <cstdint>
#include <string>

class CMciAvi;
class XWindow;

// Window messages the players take from their window.
inline constexpr uint32_t kMsgDestroy = 2;     // WM_DESTROY
inline constexpr uint32_t kMsgPaint = 15;      // WM_PAINT
inline constexpr uint32_t kMsgMciNotify = 953; // MM_MCINOTIFY: wParam result, lParam device

// Results carried by an MCI notification.
inline constexpr uint32_t kMciNotifySuccessful = 1;
inline constexpr uint32_t kMciNotifySuperseded = 2;
inline constexpr uint32_t kMciNotifyAborted = 4;
inline constexpr uint32_t kMciNotifyFailure = 8;

// MCI error codes the players answer.
inline constexpr int32_t kMciErrOutOfMemory = 264;
inline constexpr int32_t kMciErrCannotLoadDriver = 274;
inline constexpr int32_t kMciErrFileNotFound = 275;
inline constexpr int32_t kMciErrUnsupported = 306;

inline constexpr int32_t kMovieWindowSlots = 5;

// 1 when added; 0 when the player has no window or no device, when the device id is already
// registered in its window's slot, or when all five slots hold other windows.
int32_t RegisterMovie(CMciAvi *player);
// Takes the player's device id out of its window's slot; the slot keeps its window.
void UnregisterMovie(CMciAvi *player);
// The player registered for the device id in the window's slot; null for a device id whose low
// 16 bits are 0. Slots are searched from the last to the first.
CMciAvi *FindMovie(const XWindow *window, uint32_t deviceId);
// Destroy and paint go to every player of the window (null is returned); an MCI notification
// goes to the player FindMovie(window, lParam) names, which is returned; anything else: null.
CMciAvi *DispatchMovieMessage(const XWindow *window, uint32_t message, uint32_t wParam,
                              int32_t lParam);
// How many players the window has registered (0 for a window without a slot).
int32_t GetRegisteredMovieCount(const XWindow *window);
// Empties every slot (for the end of the program and for tests).
void ClearMovieRegistry();

// 0 does nothing; 264 throws CMemoryException; 275 CFileException fileNotFound; 274 and 306
// CNotSupportedException; any other code CFileException hardIO.
void ThrowMciError(int32_t error);

// Whether the application's activation may switch the sound device: cleared while a QuickTime
// movie owns the sound, set again when it stops. 1 at start.
bool SoundFollowsActivation();
void SetSoundFollowsActivation(bool follows);

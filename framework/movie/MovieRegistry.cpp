/*
 * Keeps a fixed table of windows, each with a map from device id to player, and uses it to route
 * window messages. RegisterMovie claims a slot for a window on first use, and every lookup goes
 * through FindSlot. UnregisterMovie finds the entry by the player's window and device id, so both
 * must still be set when it is called. The table holds plain pointers and owns no player. The
 * error thrower and the sound flag stand apart from the table.
 */
#include "framework/movie/MovieRegistry.h"

#include "framework/movie/CMciAvi.h"
#include "platform/Exceptions.h"

#include <array>
#include <map>
#include <vector>

namespace {

struct MovieSlot {
    const XWindow *window = nullptr;
    std::map<uint16_t, CMciAvi *> players;
};

// A slot stays with its window after the last player leaves. Once five windows have registered a
// movie, a sixth is refused until ClearMovieRegistry runs.
std::array<MovieSlot, kMovieWindowSlots> gSlots;
bool gSoundFollowsActivation = true;

MovieSlot *FindSlot(const XWindow *window) {
    // A free slot has a null window, so a null argument would otherwise match it.
    if (window == nullptr) {
        return nullptr;
    }
    // RegisterMovie claims a slot only when this search fails, so a window has at most one slot
    // and the direction does not change the result.
    for (int32_t i = kMovieWindowSlots - 1; i >= 0; --i) {
        if (gSlots[i].window == window) {
            return &gSlots[i];
        }
    }
    return nullptr;
}

} // namespace

int32_t RegisterMovie(CMciAvi *player) {
    if (player == nullptr || player->GetParent() == nullptr || player->GetDeviceId() == 0) {
        return 0;
    }
    MovieSlot *slot = FindSlot(player->GetParent());
    if (slot == nullptr) {
        for (MovieSlot &free : gSlots) {
            if (free.window == nullptr) {
                slot = &free;
                slot->window = player->GetParent();
                break;
            }
        }
    }
    if (slot == nullptr) {
        return 0;
    }
    // emplace leaves an existing entry alone, so with a duplicate id the first player keeps the
    // device and the newcomer gets 0.
    return slot->players.emplace(player->GetDeviceId(), player).second ? 1 : 0;
}

void UnregisterMovie(CMciAvi *player) {
    if (player == nullptr) {
        return;
    }
    if (MovieSlot *slot = FindSlot(player->GetParent())) {
        const auto it = slot->players.find(player->GetDeviceId());
        // A player refused for a duplicate id shares that id with the registered one; comparing
        // pointers keeps it from removing the other's entry.
        if (it != slot->players.end() && it->second == player) {
            slot->players.erase(it);
        }
    }
}

CMciAvi *FindMovie(const XWindow *window, uint32_t deviceId) {
    // 0x10003 finds device 3, while 0x10000 is cut to 0 and finds nothing.
    const auto device = static_cast<uint16_t>(deviceId & 0xFFFF);
    MovieSlot *slot = FindSlot(window);
    if (device == 0 || slot == nullptr) {
        return nullptr;
    }
    const auto it = slot->players.find(device);
    return it != slot->players.end() ? it->second : nullptr;
}

CMciAvi *DispatchMovieMessage(const XWindow *window, uint32_t message, uint32_t wParam,
                              int32_t lParam) {
    if (message == kMsgDestroy || message == kMsgPaint) {
        if (MovieSlot *slot = FindSlot(window)) {
            // A player may close (and leave the map) while it handles the message.
            std::vector<CMciAvi *> players;
            for (const auto &[device, player] : slot->players) {
                players.push_back(player);
            }
            for (CMciAvi *player : players) {
                if (FindMovie(window, player->GetDeviceId()) == player) {
                    player->OnParentMessage(message, wParam, lParam);
                }
            }
        }
        return nullptr;
    }
    if (message == kMsgMciNotify) {
        // A notification that arrives after its player has unregistered finds no entry and is
        // dropped.
        if (CMciAvi *player = FindMovie(window, static_cast<uint32_t>(lParam))) {
            player->OnParentMessage(message, wParam, lParam);
            return player;
        }
    }
    return nullptr;
}

int32_t GetRegisteredMovieCount(const XWindow *window) {
    const MovieSlot *slot = FindSlot(window);
    return slot != nullptr ? static_cast<int32_t>(slot->players.size()) : 0;
}

void ClearMovieRegistry() {
    for (MovieSlot &slot : gSlots) {
        // Forgets the window and its entries; the players themselves are not deleted.
        slot = MovieSlot{};
    }
}

void ThrowMciError(int32_t error) {
    switch (error) {
    case 0:
        return;
    case kMciErrOutOfMemory:
        throw CMemoryException("Not enough memory to open the movie.");
    case kMciErrFileNotFound:
        throw CFileException(CFileException::fileNotFound, {}, "The movie file was not found.");
    case kMciErrCannotLoadDriver:
    case kMciErrUnsupported:
        throw CNotSupportedException("The movie cannot be played on this system.");
    default:
        throw CFileException(CFileException::hardIO, {},
                             "The movie could not be opened (error " + std::to_string(error) +
                                 ").");
    }
}

bool SoundFollowsActivation() {
    return gSoundFollowsActivation;
}

void SetSoundFollowsActivation(bool follows) {
    gSoundFollowsActivation = follows;
}

#include "tools/msrlib/MsrWriter.h"

#include <cstring>

namespace msr {

namespace {

class Out {
public:
    explicit Out(Order order) : big_(order == Order::kBig) {}

    void U16(uint16_t v) { Bytes(v, 2); }
    void U32(uint32_t v) { Bytes(v, 4); }
    void S16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void S32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void LittleDouble(double value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            bytes += static_cast<char>(bits >> (8 * i) & 0xFF);
        }
    }

    std::string bytes;

private:
    void Bytes(uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            const int shift = big_ ? 8 * (n - 1 - i) : 8 * i;
            bytes += static_cast<char>(v >> shift & 0xFF);
        }
    }
    bool big_;
};

void WriteScale(Out &out, const Player &player) {
    out.S16(player.scaleAsDouble ? 0 : 1);
    if (player.scaleAsDouble) {
        out.LittleDouble(player.scale);
    } else {
        out.S16(player.scaleThousandths);
    }
}

void WritePlayer(Out &out, const Player &player) {
    out.S16(player.type);
    switch (player.type) {
    case 0:
    case 1:
        // The two animation players differ only in the field after the flags and in the
        // sequence list the first one ends with.
        out.S16(player.animationIndex);
        out.S16(player.hideWhenDone);
        out.S16(player.showFirst);
        if (player.type == 0) {
            out.S16(player.trackCount);
        } else {
            out.S32(player.firstSprite);
        }
        out.S16(player.x);
        out.S16(player.y);
        out.S32(player.order);
        WriteScale(out, player);
        out.U32(player.weight);
        if (player.type == 0) {
            out.S16(static_cast<int16_t>(player.sequenceIds.size()));
            for (int32_t id : player.sequenceIds) {
                out.S32(id);
            }
        }
        break;
    case 2:
        out.S32(player.soundId);
        out.S32(player.pollPeriod);
        out.U32(player.weight);
        break;
    case 3:
        out.S32(player.duration);
        out.U32(player.weight);
        break;
    default:
        break; // an unknown type has no record: what a damaged resource looks like
    }
}

} // namespace

Player Player::Sound(int32_t soundId, int32_t pollPeriod, uint32_t weight) {
    Player player;
    player.type = 2;
    player.soundId = soundId;
    player.pollPeriod = pollPeriod;
    player.weight = weight;
    return player;
}

Player Player::Wait(int32_t duration, uint32_t weight) {
    Player player;
    player.type = 3;
    player.duration = duration;
    player.weight = weight;
    return player;
}

Player Player::Animation(std::vector<int32_t> sequenceIds, uint32_t weight) {
    Player player;
    player.type = 0;
    player.sequenceIds = std::move(sequenceIds);
    player.weight = weight;
    return player;
}

std::string Write(const Sequence &sequence, Order order) {
    Out out(order);
    out.bytes += '\0';
    out.bytes += '\1';
    out.U16(2);
    out.S32(sequence.reserved);
    out.S32(sequence.tag);
    out.S16(static_cast<int16_t>(sequence.groups.size()));
    for (const Group &group : sequence.groups) {
        out.S16(static_cast<int16_t>(group.sets.size()));
        for (const Set &set : group.sets) {
            out.S16(static_cast<int16_t>(set.players.size()));
            out.S16(set.weighted);
            out.S16(set.startMode);
            out.S16(set.trigger);
            out.S32(set.delay);
            out.S32(set.marker);
            for (const Player &player : set.players) {
                WritePlayer(out, player);
            }
        }
    }
    return out.bytes;
}

} // namespace msr

/*
 * Serialises a media sequence into its binary resource form by walking its groups, their sets and
 * the sets' players. The lists carry no end mark; each is preceded by a 16-bit signed count, so a
 * list must not exceed 32767 entries. Out appends the fields to one vector in the chosen byte
 * order, and a player's type decides which fields follow it. The order of the write calls is the
 * format itself, so moving one changes the layout.
 */
#include "tools/msrlib/MsrWriter.h"

#include "tools/orblib/ByteOut.h"

#include <cstring>

namespace msr {

namespace {

// The fields in the chosen byte order; the scale double little-endian in either.
class Out : public orb::ByteOut {
public:
    Out(std::vector<uint8_t> &bytes, Order order)
        : ByteOut(bytes, order == Order::kBig), little_(bytes) {}

    void LittleDouble(double value) {
        uint64_t bits = 0;
        // memcpy takes the double's bits without breaking the aliasing rules. The low half goes
        // out first, so 1.0 becomes 00 00 00 00 00 00 F0 3F.
        std::memcpy(&bits, &value, sizeof bits);
        little_.U32(static_cast<uint32_t>(bits));
        little_.U32(static_cast<uint32_t>(bits >> 32));
    }

private:
    orb::ByteOut little_;
};

void WriteScale(Out &out, const Player &player) {
    // The flag says which form follows: 0 before the 8-byte double, 1 before the 16-bit
    // thousandths. The record is thus six bytes longer with the double.
    out.I16(player.scaleAsDouble ? 0 : 1);
    if (player.scaleAsDouble) {
        out.LittleDouble(player.scale);
    } else {
        out.I16(player.scaleThousandths);
    }
}

void WritePlayer(Out &out, const Player &player) {
    out.I16(player.type);
    switch (player.type) {
    case 0:
    case 1:
        // The two animation players differ only in the field after the flags and in the
        // sequence list the first one ends with.
        out.I16(player.animationIndex);
        out.I16(player.hideWhenDone);
        out.I16(player.showFirst);
        if (player.type == 0) {
            out.I16(player.trackCount);
        } else {
            out.I32(player.firstSprite);
        }
        out.I16(player.x);
        out.I16(player.y);
        out.I32(player.order);
        WriteScale(out, player);
        out.U32(player.weight);
        if (player.type == 0) {
            // An empty list still writes its count of 0.
            out.I16(static_cast<int16_t>(player.sequenceIds.size()));
            for (int32_t id : player.sequenceIds) {
                out.I32(id);
            }
        }
        break;
    case 2:
        out.I32(player.soundId);
        out.I32(player.pollPeriod);
        out.U32(player.weight);
        break;
    case 3:
        out.I32(player.duration);
        out.U32(player.weight);
        break;
    default:
        break; // an unknown type has no record: what a damaged resource looks like
    }
}

} // namespace

// Sets each field a type 2 record holds; the other members keep their defaults, and WritePlayer
// leaves them out.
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

// The animation fields not given here are still written, with their defaults: animation index -1,
// track count 2, position 0, 0 and a scale of 1000 thousandths.
Player Player::Animation(std::vector<int32_t> sequenceIds, uint32_t weight) {
    Player player;
    player.type = 0;
    player.sequenceIds = std::move(sequenceIds);
    player.weight = weight;
    return player;
}

std::string Write(const Sequence &sequence, Order order) {
    std::vector<uint8_t> bytes;
    Out out(bytes, order);
    // These two are single bytes and so alike in both orders; the 2 after them is 02 00 in
    // little-endian order and 00 02 in big-endian order.
    out.U8(0);
    out.U8(1);
    out.U16(2);
    out.I32(sequence.reserved);
    out.I32(sequence.tag);
    out.I16(static_cast<int16_t>(sequence.groups.size()));
    for (const Group &group : sequence.groups) {
        out.I16(static_cast<int16_t>(group.sets.size()));
        for (const Set &set : group.sets) {
            // The player count comes before the set's own fields, not directly before the players
            // it counts.
            out.I16(static_cast<int16_t>(set.players.size()));
            out.I16(set.weighted);
            out.I16(set.startMode);
            out.I16(set.trigger);
            out.I32(set.delay);
            out.I32(set.marker);
            for (const Player &player : set.players) {
                WritePlayer(out, player);
            }
        }
    }
    // The string holds raw bytes, zeros included, so callers must go by its size and not treat it
    // as C text.
    return std::string(bytes.begin(), bytes.end());
}

} // namespace msr

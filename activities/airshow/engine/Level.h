#pragma once
// Level: the planes on one altitude level, in the order they arrived. An air level is full
// with two planes; the ground (GroundLevel) never is. The list does not own the planes.

#include <cstdint>
#include <vector>

class APlaneState;

class Level {
public:
    static constexpr int32_t kCapacity = 2;

    Level() = default;
    virtual ~Level() = default;
    Level(const Level &) = delete;
    Level &operator=(const Level &) = delete;

    virtual bool IsFull() const { return Count() >= kCapacity; }

    void AddPlane(APlaneState *plane);
    // Unlinks the plane when it is here.
    void RemovePlane(APlaneState *plane);
    void RemoveAll() { planes_.clear(); }
    int32_t Count() const { return static_cast<int32_t>(planes_.size()); }
    bool Contains(const APlaneState *plane) const;
    // Hands the event to each plane of the level. The walk goes on from a copy of the list, so a
    // plane that leaves (or joins) the level during its call neither stops nor repeats it.
    void ForEachPlane(int32_t event, uint16_t arg);
    // The planes in order, as a copy.
    std::vector<APlaneState *> GetPlanes() const { return planes_; }

private:
    std::vector<APlaneState *> planes_;
};

#pragma once
// FlightRecord: what one flown command did, as the task list matches it: the planes taking
// part, which of them have finished, the task each plane was given to, each plane's level, and
// the altitude or trick ordered. The engine fills it as the command flies.

#include <array>
#include <cstddef>
#include <cstdint>

class FlightRecord {
public:
    static constexpr int32_t kPlaneCount = 6;
    static constexpr int32_t kUnset = -1;

    FlightRecord();

    // Planes outside 0-5 take no part, have no task and no level; setting them does nothing.
    bool IsTakingPart(int32_t plane) const;
    void SetTakingPart(int32_t plane, bool takingPart);
    bool IsDone(int32_t plane) const;
    void SetDone(int32_t plane, bool done);
    // The index of the task the plane was given to, or kUnset.
    int32_t GetTask(int32_t plane) const;
    void SetTask(int32_t plane, int32_t task);
    // The plane's level when the command was taken (after it, for a settled command), or kUnset.
    int32_t GetLevel(int32_t plane) const;
    void SetLevel(int32_t plane, int32_t level);

    // The level ordered by an altitude command, or kUnset.
    int32_t GetAltitude() const { return altitude_; }
    void SetAltitude(int32_t altitude) { altitude_ = altitude; }
    // The trick ordered by a trick command, or kUnset.
    int32_t GetTrick() const { return trick_; }
    void SetTrick(int32_t trick) { trick_ = trick; }
    bool HasAltitude() const { return altitude_ != kUnset; }
    bool HasTrick() const { return trick_ != kUnset; }

    // Every taking-part plane has been given to a task.
    bool AllGiven() const;

private:
    static bool IsValid(int32_t plane) { return plane >= 0 && plane < kPlaneCount; }

    std::array<int32_t, kPlaneCount> takingPart_{};
    std::array<int32_t, kPlaneCount> done_{};
    std::array<int32_t, kPlaneCount> task_{};
    std::array<int32_t, kPlaneCount> level_{};
    int32_t altitude_ = kUnset;
    int32_t trick_ = kUnset;
};

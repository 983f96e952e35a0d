#pragma once
// AGameCommand: one step of an air show. It tells some of the six planes to do one thing:
// climb or descend to a level, refuel on the ground, or fly a trick. The kind is also the event
// the engine hands each plane's state machine.

#include <array>
#include <cstdint>

class AGameCommand {
public:
    static constexpr int32_t kPlaneCount = 6;

    enum Kind : uint32_t { CmdNone = 0, CmdAltitude = 2, CmdRefuel = 4, CmdTrick = 9 };
    enum Status : int32_t { kNotFlown = 0, kFlown = 1, kRefused = 2, kCutShort = 3 };

    explicit AGameCommand(uint32_t kind = CmdNone, uint16_t arg = 0, uint16_t arg2 = 0);
    virtual ~AGameCommand() = default;
    AGameCommand(const AGameCommand &) = default;
    AGameCommand &operator=(const AGameCommand &) = default;

    // False for planes outside 0-5.
    bool IsPlane(int32_t plane) const;
    uint32_t GetKind() const { return kind_; }
    uint16_t GetArg() const { return arg_; }
    uint16_t GetArg2() const { return arg2_; }
    int32_t GetStatus() const { return status_; }
    bool AnyPlane() const;
    // A command with no plane and kind 0 is a blank row: it flies nothing.
    bool HasEffect() const { return AnyPlane() || kind_ != CmdNone; }
    bool IsFailed() const { return status_ == kRefused; }
    bool IsCutShort() const { return status_ == kCutShort; }

    // Planes outside 0-5 are ignored.
    void AddPlane(int32_t plane);
    void SetKind(uint32_t kind) { kind_ = kind; }
    void SetArg(uint16_t arg) { arg_ = arg; }
    void SetArg2(uint16_t arg2) { arg2_ = arg2; }
    void SetStatus(int32_t status) { status_ = status; }

    bool operator==(const AGameCommand &other) const;

private:
    std::array<int32_t, kPlaneCount> planes_{};
    uint32_t kind_;
    uint16_t arg_;
    uint16_t arg2_;
    int32_t status_ = kNotFlown;
};

#pragma once
// The wall clock the game reads for all date logic. The system clock is the default; tests
// and the headless simulator use a virtual clock they move forward.
#include <chrono>

namespace engine {

using SystemTimePoint = std::chrono::system_clock::time_point;

class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    virtual SystemTimePoint UtcNow() const = 0;
    // Offset of the device's local time from UTC at this moment.
    virtual std::chrono::seconds UtcOffset() const = 0;
    SystemTimePoint LocalNow() const { return UtcNow() + UtcOffset(); }
};

class SystemClock final : public DeviceClock {
public:
    SystemTimePoint UtcNow() const override { return std::chrono::system_clock::now(); }
    std::chrono::seconds UtcOffset() const override;
};

// The system clock moved by a fixed amount: a windowed run that plays a later return.
class ShiftedClock final : public DeviceClock {
public:
    explicit ShiftedClock(SystemTimePoint::duration shift) : _shift(shift) {}
    SystemTimePoint UtcNow() const override { return _system.UtcNow() + _shift; }
    std::chrono::seconds UtcOffset() const override { return _system.UtcOffset(); }

private:
    SystemClock _system;
    SystemTimePoint::duration _shift;
};

class VirtualClock final : public DeviceClock {
public:
    explicit VirtualClock(SystemTimePoint start = SystemTimePoint{std::chrono::hours(24 * 365 * 56)},
                          std::chrono::seconds utcOffset = std::chrono::seconds(0))
        : _now(start), _offset(utcOffset) {}
    SystemTimePoint UtcNow() const override { return _now; }
    std::chrono::seconds UtcOffset() const override { return _offset; }
    void Advance(std::chrono::duration<double> d) {
        _now += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
    }
    void Set(SystemTimePoint t) { _now = t; }
    void SetUtcOffset(std::chrono::seconds offset) { _offset = offset; }

private:
    SystemTimePoint _now;
    std::chrono::seconds _offset;
};

}  // namespace engine

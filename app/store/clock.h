#pragma once

#include <cstdint>

namespace rivanta {

// Source of "now" for every rule that depends on the time, so tests can set it.
class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since the Unix epoch (UTC).
    virtual std::int64_t nowMicros() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t nowMicros() const override;
    static const SystemClock &instance();
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t micros = 0) : m_micros(micros) {}
    std::int64_t nowMicros() const override { return m_micros; }
    void set(std::int64_t micros) { m_micros = micros; }
    void advance(std::int64_t micros) { m_micros += micros; }

private:
    std::int64_t m_micros;
};

}  // namespace rivanta

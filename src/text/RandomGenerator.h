// The program's single source of pseudo-random numbers, uniform in [0, 1). It is never
// seeded from the clock: every start of the program begins from the same state, so a
// scramble right after starting always gives the same result.
#pragma once

#include <QtGlobal>

namespace tavo {

class RandomGenerator {
public:
    RandomGenerator() = default;

    // The next number, 0 <= r < 1.
    double next();
    // Back to the state every start begins with.
    void reset();

    // The one generator Scramble and every other draw of the program share. Commands run
    // one at a time, so it needs no lock.
    static RandomGenerator& program();

private:
    static constexpr quint64 StartState = 0x2545F4914F6CDD1DULL;
    quint64 m_state = StartState;
};

} // namespace tavo

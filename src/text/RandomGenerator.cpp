#include "text/RandomGenerator.h"

namespace tavo {

// SplitMix64: small, fast and well mixed; 53 bits of each step make the fraction.
double RandomGenerator::next() {
    m_state += 0x9E3779B97F4A7C15ULL;
    quint64 z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return double(z >> 11) * 0x1.0p-53;
}

void RandomGenerator::reset() {
    m_state = StartState;
}

RandomGenerator& RandomGenerator::program() {
    static RandomGenerator generator;
    return generator;
}

} // namespace tavo

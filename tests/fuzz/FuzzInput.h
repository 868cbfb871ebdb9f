// What every fuzz target shares: a property check that stops the run (a crash to the fuzzer,
// a failure to the corpus replay), and a reader that takes numbers and texts from the input.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property broken: %s (%s:%d)\n", what, __FILE__, __LINE__);       \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace tavo::fuzz {

// Reads an input from the front: small numbers a byte or two at a time, texts up to a
// NUL byte, and whatever is left as the last text.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_p(data), m_end(data + size) {}

    bool atEnd() const { return m_p == m_end; }

    uint8_t byte() { return m_p < m_end ? *m_p++ : 0; }
    int number(int modulo) {
        const int v = (byte() << 8) | byte();
        return modulo > 0 ? v % modulo : v;
    }
    // The bytes up to the next NUL (or the end), as UTF-8.
    QString text() { return QString::fromUtf8(bytes()); }
    QByteArray bytes() {
        const uint8_t* start = m_p;
        while (m_p < m_end && *m_p != 0)
            ++m_p;
        QByteArray out(reinterpret_cast<const char*>(start), m_p - start);
        if (m_p < m_end) ++m_p;
        return out;
    }
    QByteArray rest() {
        QByteArray out(reinterpret_cast<const char*>(m_p), m_end - m_p);
        m_p = m_end;
        return out;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

} // namespace tavo::fuzz

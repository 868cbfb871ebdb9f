// Standard input read a slice at a time, for the commands that stream a large input
// instead of holding it whole.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tavo::cli {

class InputSlices {
public:
    // A mebibyte at a time: few system calls, and little memory however large the input.
    static constexpr qsizetype DefaultSlice = 1 << 20;

    explicit InputSlices(qsizetype slice = DefaultSlice) : m_slice(slice) {}

    // Moves the last `keep` bytes of the current slice to the front and reads up to a
    // slice more after them. False, with just the kept bytes left, at the end of input.
    bool next(qsizetype keep = 0);
    // The current slice: the kept bytes, then what the last next() read.
    QByteArrayView bytes() const { return QByteArrayView(m_buffer.constData(), m_size); }
    // The current slice, for changing it in place.
    char* data() { return m_buffer.data(); }
    qsizetype size() const { return m_size; }
    // The current slice from `from` on, then everything still unread.
    QByteArray rest(qsizetype from);

private:
    qsizetype m_slice;
    QByteArray m_buffer;
    qsizetype m_size = 0;
};

} // namespace tavo::cli

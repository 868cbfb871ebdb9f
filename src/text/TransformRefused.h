// What a transform throws when it will not make its result, with the reason to show. The
// frame that runs it (on either path) and tavo-text catch it and change nothing.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace tavo {

class TransformRefused : public std::exception {
public:
    explicit TransformRefused(QString message);

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    // The longest text a command may make, in characters: the largest file Tavo opens, so a
    // result never outgrows what the program could hold as a document anyway.
    static qint64 maxResultLength();
    // What is said of a result of `length` characters; empty when it is not too long.
    static QString lengthRejected(qint64 length);
    // Throws before a result of `length` characters is built when it is too long.
    static void checkLength(qint64 length);

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace tavo

/*
 * Builds the message of a too-long result and throws it, with the limit taken from the largest
 * file SafeFile reads.
 */
#include "text/TransformRefused.h"

#include "core/SafeFile.h"

#include <QLocale>

namespace tavo {

TransformRefused::TransformRefused(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

qint64 TransformRefused::maxResultLength() {
    return SafeFile::maxReadSize();
}

QString TransformRefused::lengthRejected(qint64 length) {
    const qint64 limit = maxResultLength();
    if (length <= limit) return {};
    // English grouping is used, so a length of 1234567 reads "1,234,567".
    const QLocale english(QLocale::English);
    return QStringLiteral("The result would be %1 characters long, more than the %2 a text "
                          "may have.")
        .arg(english.toString(length), english.toString(limit));
}

void TransformRefused::checkLength(qint64 length) {
    const QString message = lengthRejected(length);
    if (!message.isEmpty()) throw TransformRefused(message);
}

} // namespace tavo

/*
 * Prefixes the description with the error number and separator unless the number is 0.
 */
#include "core/FileErrorText.h"

namespace tavo {

QString FileErrorText(int systemError, const QString& description, const QString& separator) {
    if (systemError == 0) return description;
    return QString::number(systemError) + separator + description;
}

} // namespace tavo

// How a failed file operation reads in a message: the system's error number and its
// description ("2:No such file or directory"), or the description alone when the system
// gave no number (a pipe refused, a file too large, an error of Qt's own).
#pragma once

#include <QString>

namespace tavo {

QString FileErrorText(int systemError, const QString& description,
                      const QString& separator = QStringLiteral(":"));

} // namespace tavo

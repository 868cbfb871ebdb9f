// Icons and type names for the file dialog, taken from a file's name alone. The usual
// provider reads a file's first bytes when its name does not tell its type, and a read of a
// file such as /proc/kmsg never returns: the dialog asks about every path typed into it.
#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace tavo {

class NameOnlyIconProvider : public QFileIconProvider {
public:
    NameOnlyIconProvider();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase m_mimeTypes;
};

} // namespace tavo

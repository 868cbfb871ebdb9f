#include "app/ClipboardMime.h"

#include "text/EditFuncs.h"

#include <QMimeData>

namespace tavo {

namespace {
// The program's text as it was copied, UTF-16 as it is held (a lone surrogate survives).
const QString OwnTextFormat = QStringLiteral("application/x-tavo-text");
} // namespace

QMimeData* DesktopMimeData(const QString& text) {
    auto* data = new QMimeData;
    data->setText(DesktopClipboardText(text));
    data->setData(OwnTextFormat,
                  QByteArray(reinterpret_cast<const char*>(text.constData()), text.size() * 2));
    return data;
}

bool OwnMimeText(const QMimeData* data, QString* text) {
    if (!data || !data->hasFormat(OwnTextFormat)) return false;
    if (text) {
        const QByteArray units = data->data(OwnTextFormat);
        *text = QString(reinterpret_cast<const QChar*>(units.constData()), units.size() / 2);
    }
    return true;
}

} // namespace tavo

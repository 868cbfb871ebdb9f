#include "app/StatusProgress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tavo {

StatusProgress::StatusProgress(const QString& label, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(label, this)), m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("StatusProgress"));
    m_bar->setRange(0, 100);
    m_bar->setMaximumWidth(160);
    m_cancel->setObjectName(QStringLiteral("StatusProgressCancel"));
    m_cancel->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &StatusProgress::cancelRequested);
    qApp->installEventFilter(this);
}

StatusProgress::~StatusProgress() {
    qApp->removeEventFilter(this);
}

void StatusProgress::setPercent(int percent) {
    m_bar->setValue(percent);
}

bool StatusProgress::eventFilter(QObject* watched, QEvent* event) {
    // Input reaches a window first and is passed on to its widgets from there: only the
    // widgets' share is judged, or the Cancel button would never see its click.
    if (!watched->isWidgetType()) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) emit cancelRequested();
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return watched != m_cancel;
    case QEvent::Close:
        // A window asked to close now would end the program under the running command.
        if (static_cast<QWidget*>(watched)->isWindow()) {
            event->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace tavo

#include "app/StatusProgress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace tavo {

namespace {
// What is being done, with the file's whole name: where the status bar has too little room
// the middle of the text gives way, so the start ("Opening") and the name's end stay.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setTextFormat(Qt::PlainText);
        setToolTip(text);
    }
    QString shownText() const {
        return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
    }
    QSize minimumSizeHint() const override {
        // Room for "Opening …txt" at least; the rest of the status bar gives way first.
        return {fontMetrics().averageCharWidth() * 14, QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
    }
};
} // namespace

StatusProgress::StatusProgress(const QString& label, QWidget* parent)
    : QWidget(parent), m_label(new ElidedLabel(label, this)), m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("StatusProgress"));
    m_label->setObjectName(QStringLiteral("StatusProgressLabel"));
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

QString StatusProgress::shownLabel() const {
    return static_cast<const ElidedLabel*>(m_label)->shownText();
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

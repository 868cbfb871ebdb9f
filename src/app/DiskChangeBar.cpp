#include "app/DiskChangeBar.h"

#include "core/DiskChangeCommands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavo {

DiskChangeBar::DiskChangeBar(DiskChangeCommands& commands, QWidget* parent)
    : QFrame(parent), m_commands(commands) {
    setObjectName(QStringLiteral("DiskChangeBar"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xC0));
    colors.setColor(QPalette::WindowText, Qt::black);
    setPalette(colors);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblDiskChange"));
    m_message->setTextFormat(Qt::PlainText); // a file name, not markup
    m_message->setWordWrap(true);
    m_reload = new QPushButton(QStringLiteral("Reload"), this);
    m_reload->setObjectName(QStringLiteral("cmdReload"));
    m_keep = new QPushButton(QStringLiteral("Keep"), this);
    m_keep->setObjectName(QStringLiteral("cmdKeep"));
    m_saveAs = new QPushButton(QStringLiteral("Save As..."), this);
    m_saveAs->setObjectName(QStringLiteral("cmdSaveAs"));
    row->addWidget(m_message, 1);
    row->addWidget(m_reload);
    row->addWidget(m_keep);
    row->addWidget(m_saveAs);

    connect(m_reload, &QPushButton::clicked, this, [this] {
        m_commands.reload();
        emit answered();
    });
    connect(m_keep, &QPushButton::clicked, this, [this] {
        m_commands.keep();
        emit answered();
    });
    connect(m_saveAs, &QPushButton::clicked, this, [this] {
        m_commands.saveAs();
        emit answered();
    });
    connect(&m_commands, &DiskChangeCommands::noticeChanged, this, &DiskChangeBar::refresh);
    refresh();
}

void DiskChangeBar::refresh() {
    const DiskChangeCommands::Notice& notice = m_commands.notice();
    m_message->setText(notice.text);
    // A file that is gone cannot be read again.
    // A file that is gone cannot be read again, nor can what replaced it when that is no
    // regular file: the text can go to another file instead.
    m_reload->setVisible(notice.change != DiskChange::Missing &&
                         notice.change != DiskChange::NotAFile);
    m_saveAs->setVisible(notice.change == DiskChange::NotAFile);
    setVisible(notice.change != DiskChange::None);
}

} // namespace tavo

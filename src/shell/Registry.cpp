#include "shell/Registry.h"

#include <QSettings>

namespace tavo {

namespace {

// Key paths use backslashes; QSettings groups use slashes.
QString groupOf(const QString& keyPath) {
    QString group = keyPath;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (group.startsWith(QLatin1Char('/')))
        group.remove(0, 1);
    while (group.endsWith(QLatin1Char('/')))
        group.chop(1);
    return group;
}

// A key's unnamed (default) value gets a name of its own: an empty name would
// otherwise address the key itself as a value of its parent.
QString settingKey(const QString& keyPath, const QString& valueName) {
    const QString name = valueName.isEmpty() ? QStringLiteral("(Default)") : valueName;
    const QString group = groupOf(keyPath);
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

} // namespace

Registry::Registry()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Oskarn"), QStringLiteral("Tavo"))) {}

Registry::Registry(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

Registry::~Registry() = default;

QString Registry::ReadSetting(const QString& keyPath, const QString& valueName) const {
    const QVariant value = m_settings->value(settingKey(keyPath, valueName));
    // A hand-edited file can hold a list ("a, b") or another typed value: that is not text.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) return {};
    QString text = value.toString();
    if (text.endsWith(QChar(0))) text.chop(1);
    return text;
}

void Registry::WriteSetting(const QString& keyPath, const QString& valueName,
                            const QString& value) {
    m_settings->setValue(settingKey(keyPath, valueName), value);
}

void Registry::CreateKey(const QString& keyPath) {}

void Registry::DeleteKey(const QString& keyPath) {
    const QString group = groupOf(keyPath);
    if (group.isEmpty()) return;
    m_settings->remove(group);
    m_settings->sync();
}

void Registry::sync() {
    m_settings->sync();
}

QString Registry::fileName() const {
    return m_settings->fileName();
}

} // namespace tavo

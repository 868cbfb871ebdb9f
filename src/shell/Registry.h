// The per-user settings store. Values live in an INI file; a key path such as
// "SOFTWARE\Oskarn\Tavo" is a group "SOFTWARE/Oskarn/Tavo" and every value is text.
#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace tavo {

class Registry {
public:
    // The per-user INI file under the user's configuration folder.
    Registry();
    // An explicit INI file; tests point this at a temporary folder.
    explicit Registry(const QString& iniFile);
    ~Registry();

    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The stored text, or "" when the key or the value is missing or is not text.
    QString ReadSetting(const QString& keyPath, const QString& valueName) const;
    // Errors are not reported. The file is written by sync(), by the event loop soon
    // after, or when the store is destroyed, whichever comes first.
    void WriteSetting(const QString& keyPath, const QString& valueName, const QString& value);
    // A group exists as soon as it holds a value, so there is nothing to create up front.
    void CreateKey(const QString& keyPath);
    // Removes the key with its values and every key below it.
    void DeleteKey(const QString& keyPath);

    // Writes pending changes to the file now.
    void sync();

    QString fileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace tavo

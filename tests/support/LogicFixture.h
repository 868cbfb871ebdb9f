// The program logic on an in-memory editor, a scripted UI and settings in a temporary
// folder: the main window without a window.
#pragma once

#include "ScriptedUi.h"
#include "core/MemoryEditor.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

struct LogicFixture {
    QTemporaryDir dir;
    tavo::MemoryEditor editor;
    ScriptedUi ui;
    tavo::Registry registry{dir.filePath(QStringLiteral("settings/tavo.ini"))};
    tavo::MainWindowLogic logic{editor, ui, registry};

    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path(name);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The tab captions from the left.
    QStringList captions() const {
        QStringList out;
        for (int i = 0; i < logic.tabs.count(); ++i)
            out << logic.tabs.at(i).caption;
        return out;
    }
    QStringList keys() const {
        QStringList out;
        for (int i = 0; i < logic.tabs.count(); ++i)
            out << logic.tabs.at(i).key;
        return out;
    }
};

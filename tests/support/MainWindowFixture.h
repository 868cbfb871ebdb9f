// For widget tests: the real main window, shown offscreen, with its settings in a temporary
// folder. Tests that need more derive from it.
#pragma once

#include "app/frmMain.h"
#include "shell/Registry.h"

#include <QTemporaryDir>
#include <QtTest>

struct MainWindowFixture {
    QTemporaryDir dir;
    tavo::Registry registry{dir.filePath("tavo.ini")};
    tavo::frmMain window{registry};

    MainWindowFixture() {
        window.startUp(dir.path(), QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// Options > Associations on real widgets (offscreen), registering on temporary XDG folders.
#include "ScriptedUi.h"
#include "app/frmAssociations.h"
#include "assoc/FreedesktopAssociations.h"
#include "assoc/MimeAppsList.h"
#include "shell/Registry.h"
#include "shell/Settings.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;

// Drives frmAssociations against a temporary settings file and temporary XDG config and data
// folders. It checks the list, the add and delete buttons, and what OK and closing store and
// register.
class TestAssociationsDialog : public QObject {
    Q_OBJECT

    static QStringList rows(QListWidget* list, bool checkedOnly = false) {
        // The item texts in list order; with checkedOnly, only the ticked ones.
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            if (!checkedOnly || list->item(i)->checkState() == Qt::Checked)
                out << list->item(i)->text();
        return out;
    }

private slots:
    void tickAddDeleteAndApply() {
        QTemporaryDir home;
        Registry registry(home.filePath("tavo.ini"));
        ScriptedUi ui;
        // Registration writes only inside the temporary folders, naming "/usr/bin/tavo" as the
        // program.
        FreedesktopAssociations platform(home.filePath("config"), home.filePath("data"),
                                         "/usr/bin/tavo");
        frmAssociations dialog(platform, registry, ui, "/home/a/README.TXT");
        QCOMPARE(dialog.windowTitle(), QString("File Associations"));
        QListWidget* list = dialog.list();
        // The nine built-in extensions are listed alphabetically, and none is ticked at first.
        QCOMPARE(rows(list),
                 QStringList({"1st", "asp", "htm", "html", "log", "shtml", "sql", "txt", "xml"}));
        QVERIFY(rows(list, true).isEmpty());

        // Add Current ticks the extension of the file the dialog was opened with: README.TXT gives
        // "txt".
        dialog.findChild<QPushButton*>("cmdAddCurrent")->click();
        QCOMPARE(rows(list, true), QStringList{"txt"});

        // The scripted answer ".MD" comes back lower case without its dot, in sorted position
        // before "txt".
        ui.inputAnswers << ".MD";
        dialog.findChild<QPushButton*>("cmdAddNew")->click();
        QCOMPARE(ui.inputRequests.at(0).prompt,
                 QString("New file extension to associate with Tavo"));
        QCOMPARE(rows(list, true), QStringList({"md", "txt"}));

        // Built-in entries stay; added ones can go.
        list->setCurrentRow(rows(list).indexOf("html"));
        dialog.findChild<QPushButton*>("cmdDelete")->click();
        QVERIFY(rows(list).contains("html"));
        list->setCurrentRow(rows(list).indexOf("md"));
        dialog.findChild<QPushButton*>("cmdDelete")->click();
        QVERIFY(!rows(list).contains("md"));

        dialog.findChild<QPushButton*>("cmdOK")->click();
        // Ticked extensions are stored between semicolons, and registering txt makes tavo.desktop
        // the text/plain default.
        QCOMPARE(Settings(registry).read(Settings::Associations), QString(";txt;"));
        QFile apps(platform.mimeAppsPath());
        QVERIFY(apps.open(QIODevice::ReadOnly));
        QCOMPARE(MimeAppsList(apps.readAll()).defaultApplication("text/plain"),
                 QString("tavo.desktop"));
        QVERIFY(ui.messages.isEmpty());

        // The next opening shows what was remembered.
        frmAssociations again(platform, registry, ui, QString());
        QCOMPARE(rows(again.list(), true), QStringList{"txt"});
        again.list()->item(rows(again.list()).indexOf("txt"))->setCheckState(Qt::Unchecked);
        // Closing also applies, so unticking the only entry leaves just ";" and txt unregistered.
        again.reject(); // what the close button does: it applies too
        QCOMPARE(Settings(registry).read(Settings::Associations), QString(";"));
        QVERIFY(!platform.isAssociated("txt"));
    }

    // "Add New" with a pattern: a message says why, and nothing is added or registered.
    // Ticking htm alone leaves text/html Tavo's although html is unticked.
    void addNewRefusesPatternsAndSharedTypesStay() {
        QTemporaryDir home;
        Registry registry(home.filePath("tavo.ini"));
        ScriptedUi ui;
        FreedesktopAssociations platform(home.filePath("config"), home.filePath("data"),
                                         "/usr/bin/tavo");
        frmAssociations dialog(platform, registry, ui, QString());
        const QStringList before = rows(dialog.list());
        // "*" is a pattern, not an extension, so the list must stay as it was and one message must
        // explain why.
        ui.inputAnswers << "*";
        dialog.findChild<QPushButton*>("cmdAddNew")->click();
        QCOMPARE(rows(dialog.list()), before);
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages.at(0).prompt.startsWith("\"*\" cannot be associated"));

        dialog.list()->item(before.indexOf("htm"))->setCheckState(Qt::Checked);
        dialog.findChild<QPushButton*>("cmdOK")->click();
        QCOMPARE(Settings(registry).read(Settings::Associations), QString(";htm;"));
        QVERIFY(platform.isAssociated("htm"));
        // htm and html share text/html, so ticking htm alone makes html count as associated too.
        QVERIFY(platform.isAssociated("html"));
        QCOMPARE(ui.messages.size(), 1);
        QFile package(platform.mimePackagePath());
        // A missing package file passes; a present one must hold no per-extension type for the
        // refused pattern.
        if (package.open(QIODevice::ReadOnly)) QVERIFY(!package.readAll().contains("x-tavo-ext-"));
    }
};

QTEST_MAIN(TestAssociationsDialog)
#include "tst_associationsdialog.moc"

// Key paths and the main window's placement rules, as pure functions: the app
// converts between pixels and twips and applies the results to its windows.
#pragma once

#include "core/Twips.h"

#include <QList>
#include <QPair>
#include <QRect>
#include <QString>

namespace tavo {

// The window state numbers as stored in "s".
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// "SOFTWARE\" + company + "\" + product, trimmed, with every character other than a
// backslash, a digit, a full stop or an ASCII letter made "-".
QString ApplicationKey(const QString& company = QStringLiteral("Oskarn"),
                       const QString& product = QStringLiteral("Tavo"));

// "SOFTWARE\" + company + "\forms\" + X with X = programFolder + "\" + exeBaseName + "-" +
// windowName, trimmed, every character of X other than a digit, a full stop or an ASCII
// letter made "-". exeBaseName is the executable's name without extension.
QString WindowKey(const QString& company, const QString& programFolder, const QString& exeBaseName,
                  const QString& windowName);

// The stored window values as read, "" when missing.
struct StoredPlacement {
    QString h, w, t, l, s;
};

struct Placement {
    QRect geometry; // twips
    WindowState state = WindowState::Normal;
};

// Where the window goes: the stored values, clamped to the screen's available area
// (twips). designSize is the window's size before any stored value applies. A window
// without stored values lands at the top left of the area with its design size.
Placement RestorePlacement(const StoredPlacement& stored, const QRect& screen,
                           const QSize& designSize);

// The values to store, in order: "s" always; "h", "w", "t", "l" only for a normal
// window, so a maximized one keeps its last normal size and position.
QList<QPair<QString, QString>> SavePlacement(WindowState state, const QRect& geometry);

} // namespace tavo

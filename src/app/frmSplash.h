// The About box: product, company, version, platform, legal notice and a few facts about
// the current document. Any key or click closes it.
#pragma once

#include <QDialog>

namespace tavo {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    frmSplash(const QString& currentFile, bool altered, qint64 length, QWidget* owner = nullptr);

    // Shows the box modally, centred over owner, until a key or click dismisses it.
    static void showAbout(QWidget* owner, const QString& currentFile, bool altered, qint64 length);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace tavo

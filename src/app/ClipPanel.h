// The clip-library panel at the right edge of the main window: the toggle, the library
// chooser and the clip list, drawn from ClipLibrary's state and forwarding the user's
// clicks to it.
#pragma once

#include <QFrame>

class QComboBox;
class QLabel;
class QListWidget;
class QToolButton;

namespace tavo {

class ClipLibrary;

class ClipPanel : public QFrame {
    Q_OBJECT
public:
    ClipPanel(ClipLibrary& clips, QWidget* parent = nullptr);

    QToolButton* cmdClipLib = nullptr;
    QLabel* lblClipLib = nullptr;
    QComboBox* cmbClipLib = nullptr;
    QListWidget* lstClipLib = nullptr;

signals:
    // The right mouse button was released over the list.
    void popupRequested(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showToggle();
    void showCombo();
    void showList();
    void placeControls();

    ClipLibrary& m_clips;
};

} // namespace tavo

// For widget tests: act on a modal dialog once its own event loop is running.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs act on the modal dialog of type D once its modal loop is running. Gives up after a
// while (the dialog was never shown), which the test then notices through its result.
template <class D> void whenModal(std::function<void(D*)> act, int triesLeft = 500) {
    QTimer::singleShot(triesLeft == 500 ? 0 : 10, [act, triesLeft] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (d && d->isVisible()) {
            act(d);
        } else if (triesLeft > 0) {
            whenModal<D>(act, triesLeft - 1);
        }
    });
}

// Runs one text transform on a worker thread and reports its result back on the thread
// that started it, through the event loop. The transforms are pure functions of their
// input, so the worker shares nothing with the rest of the program; the window keeps
// handling events meanwhile without any re-entrant event processing inside a command.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QThread;

namespace tavo {

class TransformRunner : public QObject {
    Q_OBJECT
public:
    using Transform = std::function<QString(const QString&)>;

    explicit TransformRunner(QObject* parent = nullptr);
    // Waits for a transform still running: its result has nowhere to go.
    ~TransformRunner() override;

    bool isRunning() const { return m_thread != nullptr; }
    // Starts `transform` on `input`; false when one is running already.
    bool start(const QString& input, Transform transform);

signals:
    // ok is false when the transform failed (for example ran out of memory); refusal is
    // its reason when it refused (see TransformRefused), else empty.
    void finished(bool ok, const QString& result, const QString& refusal);

private:
    QThread* m_thread = nullptr;
};

} // namespace tavo

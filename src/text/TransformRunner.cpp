/*
 * Runs each transform on a new QThread and collects its text or refusal in an Outcome. The Outcome
 * is shared by the worker lambda and the finished slot, because both closures need it. The worker
 * writes it before finishing, and the slot reads it afterwards on this object's thread.
 */
#include "text/TransformRunner.h"

#include "text/TransformRefused.h"

#include <QThread>

#include <memory>

namespace tavo {

namespace {
struct Outcome {
    bool ok = false;
    QString text;
    QString refusal;
};
} // namespace

TransformRunner::TransformRunner(QObject* parent) : QObject(parent) {}

TransformRunner::~TransformRunner() {
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool TransformRunner::start(const QString& input, Transform transform) {
    if (m_thread) return false;
    auto outcome = std::make_shared<Outcome>();
    m_thread = QThread::create([input, transform = std::move(transform), outcome] {
        try {
            outcome->text = transform(input);
            outcome->ok = true;
        } catch (const TransformRefused& refused) {
            outcome->refusal = refused.message();
        } catch (...) {
            // Any other failure leaves ok false and the refusal empty.
            outcome->text.clear();
        }
    });
    // finished() is raised on the worker; `this` lives here, so the result is delivered
    // through this thread's event loop.
    connect(m_thread, &QThread::finished, this, [this, outcome] {
        // deleteLater is used because the thread is still emitting finished.
        m_thread->deleteLater();
        // m_thread is cleared before emitting, so a slot on finished sees isRunning() false and
        // can start another transform.
        m_thread = nullptr;
        const Outcome done = std::move(*outcome);
        emit finished(done.ok, done.text, done.refusal);
    });
    m_thread->start();
    return true;
}

} // namespace tavo

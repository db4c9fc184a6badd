#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>
#include <vector>

class QEvent;

// A long command on the interface thread (a section search, a scan): while it lives, the
// hourglass shows, the window is repainted whenever the work calls keepAlive() and 100 ms
// have passed, the user's other input is held back and delivered when the work is done, and
// Esc is noted as a request to cancel.
class LongWork : public QObject {
public:
    LongWork();
    ~LongWork() override;
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // Lets the window paint (and the held input wait) when 100 ms have passed since it last did.
    void keepAlive();
    // Set once the user pressed Esc.
    const std::atomic<bool>* cancelFlag() const { return &cancel_; }
    bool cancelled() const { return cancel_.load(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::atomic<bool> cancel_{false};
    QElapsedTimer sincePaint_;
    std::vector<Held> held_;
};

#include "LongWork.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

} // namespace

LongWork::LongWork() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::instance()->installEventFilter(this);
    sincePaint_.start();
}

LongWork::~LongWork() {
    QCoreApplication::instance()->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
    // The input that arrived meanwhile goes where it was meant to, in its order.
    for (Held& h : held_)
        if (h.receiver)
            QCoreApplication::postEvent(h.receiver, h.event.release());
}

void LongWork::keepAlive() {
    if (sincePaint_.elapsed() < 100)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    sincePaint_.restart();
}

bool LongWork::eventFilter(QObject* watched, QEvent* event) {
    if (!isUserInput(event->type()) || !event->spontaneous())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancel_ = true;
        return true;
    }
    // Held back at its first receiver (the window, or the command a shortcut names), which
    // gets it again once the work is done.
    held_.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

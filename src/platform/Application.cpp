/*
 * Wraps every event dispatch so an exception escaping a handler becomes a warning box, or a
 * standard error line before dialogs are set, and the event loop keeps running.
 */
#include "Application.h"

#include "Dialogs.h"
#include "IoError.h"

#include <cstdio>
#include <exception>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const IoError& e) {
        reportError(e.text());
    } catch (const std::exception& e) {
        reportError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportError(QStringLiteral("Неизвестная ошибка"));
    }
    // A failed handler's event is reported as not handled.
    return false;
}

void Application::reportError(const QString& text) {
    if (dialogs_)
        dialogs_->warning(text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

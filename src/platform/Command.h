#pragma once

#include "Dialogs.h"
#include "IoError.h"

#include <exception>
#include <type_traits>
#include <utility>

// The one boundary between a user's command and the logic it runs. A failure of the logic is
// shown to the user (an IoError as its own text, anything else as the general error report)
// and the command ends there; no exception crosses a Qt signal or event.
template <class F> bool runCommand(Dialogs& dialogs, F&& command) noexcept {
    try {
        std::forward<F>(command)();
        return true;
    } catch (const IoError& e) {
        dialogs.warning(e.text());
    } catch (const std::exception& e) {
        dialogs.warning(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        dialogs.warning(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}

// A slot for connect() that runs the handler through runCommand. It takes the signal's
// arguments the handler accepts, so `guarded(dlg, [this](int i) { ... })` fits a signal with
// an int argument and `guarded(dlg, [this] { ... })` fits any signal.
template <class F> auto guarded(Dialogs& dialogs, F handler) {
    return [&dialogs, handler = std::move(handler) ]<class... Args>(
        Args && ... args) requires std::is_invocable_v<const F&, Args...> {
        runCommand(dialogs, [&] { handler(std::forward<Args>(args)...); });
    };
}

#pragma once

#include <QApplication>

class Dialogs;

// The application object. Its event dispatch is the one place where a failure that no handler
// caught ends up: an IoError (or any other exception) thrown by an event handler is shown as
// the general error report, a warning box with the failure's text, and the program goes back
// to waiting for the user.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    void setDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }
    Dialogs* dialogs() const { return dialogs_; }

    bool notify(QObject* receiver, QEvent* event) override;

    // The general error report (without dialogs set, the text goes to the standard error).
    void reportError(const QString& text);

private:
    Dialogs* dialogs_ = nullptr;
};

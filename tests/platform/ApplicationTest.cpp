// The application object's event dispatch: a failure thrown by a handler becomes the general
// error report and the program goes on. Its own main, as the object is the process's one
// QApplication.
#include "Application.h"
#include "IoError.h"
#include "ScriptedDialogs.h"

#include <QEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

Application* app = nullptr;

class Thrower : public QObject {
public:
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            ++handled;
            throw IoError(QStringLiteral("/lib/system/Lp.ini"),
                          QStringLiteral("Нет места на диске"));
        }
        if (e->type() == QEvent::Type(QEvent::User + 1)) {
            ++handled;
            throw std::runtime_error("broken");
        }
        return QObject::event(e);
    }
};

TEST(Application, ReportsAFailureOfAHandlerAndKeepsRunning) {
    ScriptedDialogs dialogs;
    app->setDialogs(&dialogs);
    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
    bool ranAfter = false;
    // Queued behind both failures: runs only if the loop went on after them.
    QTimer::singleShot(0, app, [&] {
        ranAfter = true;
        QCoreApplication::exit(7);
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_TRUE(ranAfter);
    EXPECT_EQ(thrower.handled, 2);
    EXPECT_EQ(dialogs.shown,
              (QStringList{QStringLiteral("warning: /lib/system/Lp.ini\r\nНет места на диске"),
                           QStringLiteral("warning: broken")}));
    app->setDialogs(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    Application application(argc, argv);
    app = &application;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The process entry: refuses to run from anything but a fixed disk, shows the About box as a
// splash while the main window is built, then runs the message loop.
#include "AboutBox.h"
#include "Application.h"
#include "DiskType.h"
#include "MainWindow.h"
#include "Paths.h"
#include "QtDialogs.h"

#include <QLibraryInfo>
#include <QProxyStyle>
#include <QScreen>
#include <QTranslator>

namespace {

// Hints appear after 50 ms and stay for ten seconds.
class HintStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 50;
        if (hint == SH_ToolTip_FallAsleepDelay)
            return 10000;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Application app(argc, argv);
    QtDialogs dialogs;
    app.setDialogs(&dialogs);

    // The library lives beside the program, so it is the program's own disk that must be fixed.
    if (!DiskType::isFixedDisk(Paths::programFolder())) {
        dialogs.plain(QStringLiteral("Dedeved 5.2"),
                      QStringLiteral("Запускаемое приложение с компакт-диска не работет!\r\n"
                                     "Установите программу на жёсткий диск Вашего компьютера!"));
        return 0;
    }
    QApplication::setApplicationName(QStringLiteral("Dedeved 5.2"));
    QApplication::setStyle(new HintStyle);
    // The standard buttons and dialogs speak Russian, as the rest of the program.
    for (const char* name : {"qtbase_ru", "qtwebengine_ru"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QLatin1String(name),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
    }

    auto* splash = new AboutBox;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    MainWindow window(dialogs);
    dialogs.setParent(&window);
    delete splash;
    // Without a window manager a maximised window keeps its size; give it the screen first.
    if (QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}

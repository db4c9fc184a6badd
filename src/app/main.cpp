// The process entry: reads the command line (--help and --version need no display), finds the
// library, refuses a library on anything but a fixed disk, gives the library the shipped files
// it lacks, shows the About box as a splash while the main window is built, then runs the
// message loop.
#include "AboutBox.h"
#include "Application.h"
#include "Command.h"
#include "DiskType.h"
#include "FolderDisposal.h"
#include "LibraryFolder.h"
#include "MainWindow.h"
#include "Paths.h"
#include "QtDialogs.h"
#include "ShippedFiles.h"

#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QScreen>
#include <QTranslator>

#include <cstdio>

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

// The library named on the command line, or empty. --help and --version print and end the
// process here, before anything needs a display.
QString libraryArgument(int& argc, char** argv) {
    QCoreApplication probe(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dedeved"));
    QCoreApplication::setApplicationVersion(QStringLiteral("5.2"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Dedeved: чтение, поиск и порядок в библиотеке христианских книг."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("LIBRARY"),
        QStringLiteral("Папка библиотеки (с папками каталогов \"01,Название\", ...). Без неё: "
                       "папка программы, если в ней есть каталоги, иначе последняя открытая "
                       "библиотека, иначе программа спросит."),
        QStringLiteral("[LIBRARY]"));
    parser.process(probe);
    const QStringList args = parser.positionalArguments();
    return args.isEmpty() ? QString() : args.first();
}

} // namespace

int main(int argc, char** argv) {
    const QString argument = libraryArgument(argc, argv);

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Application app(argc, argv);
    QtDialogs dialogs;
    app.setDialogs(&dialogs);
    QApplication::setApplicationName(QStringLiteral("Dedeved 5.2"));
    QApplication::setStyle(new HintStyle);
    // The standard buttons and dialogs speak Russian, as the rest of the program.
    for (const char* name : {"qtbase_ru", "qtwebengine_ru"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QLatin1String(name),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
    }

    const QString config = LibraryFolder::UserConfigFile();
    const LibraryFolder::Choice choice =
        LibraryFolder::Choose(argument, Paths::programFolder(), LibraryFolder::Remembered(config));
    QString library = choice.folder;
    if (choice.source == LibraryFolder::Source::Ask) {
        library =
            dialogs.chooseFolder(QStringLiteral("Выберите папку библиотеки"), QDir::homePath());
        if (library.isEmpty())
            return 0;
    }
    if (const QString problem = LibraryFolder::Problem(library); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     QString(problem)
                         .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                         .toLocal8Bit()
                         .constData());
        dialogs.warning(problem);
        return 1;
    }

    // The library must lie on a fixed disk, as the program always required of its own folder.
    if (!DiskType::isFixedDisk(library)) {
        dialogs.plain(QStringLiteral("Dedeved 5.2"),
                      QStringLiteral("Запускаемое приложение с компакт-диска не работет!\r\n"
                                     "Установите программу на жёсткий диск Вашего компьютера!"));
        return 0;
    }
    LibraryFolder::Remember(config, library);
    runCommand(dialogs, [&] { ShippedFiles::CopyMissing(ShippedFiles::ShareFolder(), library); });

    auto* splash = new AboutBox;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    MainWindow window(dialogs, library + u'/');
    dialogs.setParent(&window);
    delete splash;
    // Without a window manager a maximised window keeps its size; give it the screen first.
    if (QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    const int code = app.exec();
    // The working folders removed at close finish deleting before the process ends.
    FolderDisposal::waitForAll();
    return code;
}

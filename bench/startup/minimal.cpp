// The smallest program that does what the reader does at start: a window with a web view that
// shows one local page. Like the reader, which starts its one-second deferred-start timer when
// its window is made, it starts a 1000 ms one-shot timer right after making its window; it
// prints "start done" once that timer has fired and the page has loaded, then quits.
//
// Usage: bench_minimal_webview <page.htm>
#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_minimal_webview <page.htm>\n");
        return 2;
    }
    QWebEngineView view;
    view.settings()->setDefaultTextEncoding(QStringLiteral("windows-1251"));
    bool loaded = false, waited = false;
    const auto finishIfDone = [&] {
        if (!loaded || !waited)
            return;
        std::fputs("start done\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    };
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&](bool ok) {
        if (loaded)
            return;
        loaded = true;
        if (!ok)
            std::fprintf(stderr, "the page did not load\n");
        finishIfDone();
    });
    QTimer::singleShot(1000, &app, [&] {
        waited = true;
        finishIfDone();
    });
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    view.showMaximized();
    return app.exec();
}

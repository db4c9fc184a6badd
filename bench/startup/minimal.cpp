// The smallest program that does what the reader does at start: a window with a web view that
// shows one local page. Like the reader, which runs its deferred start from a 1000 ms one-shot
// timer after the window shows, it waits 1000 ms after the page has loaded, then quits.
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
    bool started = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&](bool ok) {
        if (started)
            return;
        started = true;
        if (!ok)
            std::fprintf(stderr, "the page did not load\n");
        QTimer::singleShot(1000, &app, &QCoreApplication::quit);
    });
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    view.showMaximized();
    return app.exec();
}

// Driver of the window's liveliness while the library index builds: the reader's main window
// on a library without an index, whose deferred start starts the build. From the first progress
// text in the bottom strip until it says the index is done, a timer asks the window to repaint
// every 16 ms (as an animation would) and the times of the window's paint events are recorded.
//   bench_window_paint <root>
//       prints "max_gap_ms <g> p99_gap_ms <p> paints <n> build_ms <t>": the longest and the 99th
//       percentile of the gaps between paints during the build
#include "LibraryIndex.h"
#include "MainWindow.h"
#include "QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class PaintClock : public QObject {
public:
    explicit PaintClock(QWidget* window) : window_(window) { clock_.start(); }
    bool on = false;
    std::vector<qint64> times;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (on && o == window_ && e->type() == QEvent::Paint)
            times.push_back(clock_.nsecsElapsed());
        return false;
    }

private:
    QWidget* window_;
    QElapsedTimer clock_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_window_paint <library>\n");
        return 2;
    }
    const QString pf = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    // No index yet: the index, its parts and what a merge leaves.
    const QDir system(pf + QStringLiteral("system"));
    for (const QString& name : system.entryList({QStringLiteral("index*")}, QDir::Dirs))
        QDir(system.filePath(name)).removeRecursively();

    QtDialogs dialogs;
    MainWindow window(dialogs, pf, 10);
    window.show();
    auto* lab = window.findChild<QLabel*>(QStringLiteral("IndexLab"));
    if (!lab)
        return 1;
    PaintClock clock(&window);
    window.installEventFilter(&clock);
    QElapsedTimer build;
    QTimer frame;
    frame.setInterval(16);
    QObject::connect(&frame, &QTimer::timeout, &window, [&] { window.update(); });
    frame.start();
    auto watch = [&] {
        const QString t = lab->text();
        if (!clock.on && t.startsWith(QStringLiteral("Индексирование"))) {
            clock.on = true;
            build.start();
        } else if (clock.on && t.startsWith(QStringLiteral("В индексе библиотеки"))) {
            clock.on = false;
            app.quit();
        }
    };
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, watch);
    poll.start();
    QTimer::singleShot(30 * 60 * 1000, &app, &QApplication::quit);
    app.exec();
    const qint64 buildMs = build.isValid() ? build.elapsed() : -1;
    std::vector<double> gaps;
    for (size_t i = 1; i < clock.times.size(); ++i)
        gaps.push_back(double(clock.times[i] - clock.times[i - 1]) / 1e6);
    std::sort(gaps.begin(), gaps.end());
    const double maxGap = gaps.empty() ? -1 : gaps.back();
    const double p99 = gaps.empty() ? -1 : gaps[size_t(double(gaps.size() - 1) * 0.99)];
    std::printf("max_gap_ms %.1f p99_gap_ms %.1f paints %zu build_ms %lld\n", maxGap, p99,
                clock.times.size(), buildMs);
    return gaps.empty() ? 1 : 0;
}

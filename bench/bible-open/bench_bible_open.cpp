// bench_bible_open LIBRARY [RUNS]
// Opening the largest book, Psalms, with a click in the Bible panel's list, against the same
// page navigated into the same frame of the same view directly: the click should cost nothing
// beyond the view's own load. LIBRARY holds the Bible folder (the demo library). For the
// translations "Синодальный" and "Стронг" (with Strong links, the largest page) each way runs
// RUNS times (default 7) in turns, after a warm-up; times are from the click (or the
// navigation) to the frame reporting the book's page complete. Beside them, the smallest book
// navigated directly. Beside them, the smallest book
// navigated directly.
#include "AppState.h"
#include "BiblePanel.h"
#include "QtDialogs.h"
#include "WebView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace {

QString stats(QList<qint64> ns) {
    std::sort(ns.begin(), ns.end());
    const qsizetype n = ns.size();
    const double median = n % 2 ? ns[n / 2] : (ns[n / 2 - 1] + ns[n / 2]) / 2.0;
    return QStringLiteral("%1 ms (%2 .. %3)")
        .arg(median / 1e6, 7, 'f', 1)
        .arg(ns.first() / 1e6, 0, 'f', 1)
        .arg(ns.last() / 1e6, 0, 'f', 1);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_bible_open LIBRARY [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(5, atoi(argv[2])) : 7;
    AppState st;
    st.LibraryRoot = QString::fromUtf8(argv[1]);
    st.ProgramFolder = st.LibraryRoot + u'/';
    st.ActivePanel = PanelId::Bible;
    QtDialogs dialogs;
    BiblePanel panel(st, dialogs);
    panel.resize(1400, 880);
    panel.show();
    panel.deferredStart();
    auto* wb3 = panel.findChild<WebView*>(QStringLiteral("WB3"));
    auto* list = panel.findChild<QTreeWidget*>(QStringLiteral("ListView3"));
    auto* tree = panel.findChild<QTreeWidget*>(QStringLiteral("ShellTreeView5"));
    if (!QTest::qWaitFor([&] { return wb3->FrameCount() == 2; }, 30000)) {
        std::fprintf(stderr, "no Bible frameset under %s\n", argv[1]);
        return 1;
    }
    QTreeWidgetItem* psalms = list->findItems(QStringLiteral("Псалтирь"), Qt::MatchExactly)[0];
    QString title = QStringLiteral("Псалтирь");

    // Waits for the frame "top" to report the book complete; returns the time since start.
    auto waitBook = [&](const QElapsedTimer& t) -> qint64 {
        qint64 done = -1;
        auto c = QObject::connect(wb3, &WebView::DocumentComplete, [&](bool isTop) {
            if (!isTop && done < 0 && wb3->FrameTitle(0) == title)
                done = t.nsecsElapsed();
        });
        if (!QTest::qWaitFor([&] { return done >= 0; }, 30000))
            std::fprintf(stderr, "the book did not open in 30 s\n");
        QObject::disconnect(c);
        return done;
    };
    auto reset = [&](const QString& folder) {
        wb3->Navigate(folder + QStringLiteral("/00.htm"), QStringLiteral("top"));
        if (!QTest::qWaitFor([&] { return wb3->FrameTitle(0) != title; }, 30000))
            std::fprintf(stderr, "the title page did not open in 30 s\n");
        QTest::qWait(200);
    };
    for (const QString& name :
         QStringList{QStringLiteral("Синодальный"), QStringLiteral("Стронг")}) {
        const QList<QTreeWidgetItem*> node =
            tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        if (node.isEmpty())
            continue;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(node[0]).center());
        const QString folder = st.ProgramFolder + QStringLiteral("Bible/") + name;
        const QString page = folder + QStringLiteral("/19.htm");
        QList<qint64> clicks, direct;
        for (int r = 0; r <= runs; ++r) {
            reset(folder);
            list->scrollToItem(psalms);
            QElapsedTimer t;
            t.start();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(psalms).center());
            const qint64 a = waitBook(t);
            reset(folder);
            t.start();
            wb3->Navigate(page, QStringLiteral("top"));
            const qint64 b = waitBook(t);
            if (r > 0) {
                clicks << a;
                direct << b;
            }
        }
        // The smallest book, Obadiah, navigated directly: what the view takes for any page.
        QList<qint64> small;
        title = QStringLiteral("Авдий");
        for (int r = 0; r <= runs; ++r) {
            reset(folder);
            QElapsedTimer t;
            t.start();
            wb3->Navigate(folder + QStringLiteral("/31.htm"), QStringLiteral("top"));
            const qint64 c = waitBook(t);
            if (r > 0)
                small << c;
        }
        title = QStringLiteral("Псалтирь");
        std::printf(
            "%s, Psalms (%lld KB): click %s   view alone %s   Obadiah (%lld KB), view "
            "alone %s\n",
            qPrintable(name), static_cast<long long>(QFileInfo(page).size() / 1024),
            qPrintable(stats(clicks)), qPrintable(stats(direct)),
            static_cast<long long>(QFileInfo(folder + QStringLiteral("/31.htm")).size() / 1024),
            qPrintable(stats(small)));
    }
    return 0;
}

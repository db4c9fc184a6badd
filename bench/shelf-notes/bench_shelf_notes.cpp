// Making, saving and deleting a note in a shelf book of about 5 MB (100,000 lines), each timed
// from the change of the book's lines through the rewrite of the file to the rebuilt notes
// list, beside a plain read and write of the same file in the same run; then the shelf view's
// reload of that book.
//   bench_shelf_notes [folder] [runs]     (runs: at least 5; default 9)
#include "BenchTiming.h"
#include "BenchWords.h"
#include "Cp1251.h"
#include "ShelfBook.h"
#include "TextFile.h"
#include "WebView.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace BenchTiming;

namespace {

const QStringList kWords = benchWords().first(18);

const QString kPassage = QStringLiteral("Здесь читатель оставляет заметку к прочитанному месту");

// A book of 100,000 lines of about 50 bytes: paragraphs of words, a table of contents of 300
// links at the top, 40 notes made earlier spread through it.
QStringList makeBook() {
    QRandomGenerator rng(1251);
    QStringList lines{
        QStringLiteral("<html>"),       QStringLiteral("<head>"),
        QStringLiteral("<!--Автор-->"), QStringLiteral("<title>Большая книга</title>"),
        QStringLiteral("</head>"),      QStringLiteral("<body>")};
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("<p><a href=\"#g%1\">Глава %1</a></p>").arg(i);
    int note = 300;
    while (lines.size() < 100000) {
        const int n = int(lines.size());
        if (n == 60000) {
            lines << QStringLiteral("<p>") + kPassage + QStringLiteral(".</p>");
            continue;
        }
        if (n % 2400 == 0) {
            ++note;
            lines << QStringLiteral("<p><a href=\"#Ls%1\" name=\"Ls%1\"></a></p>").arg(note)
                  << QStringLiteral("<p>Отмеченное место номер %1.</p>").arg(note)
                  << QStringLiteral("<p>")
                  << QStringLiteral("<!--заметка %1^^вторая строка^^--></p>").arg(note);
            continue;
        }
        QString p = QStringLiteral("<p>");
        const int count = 5 + int(rng.bounded(5));
        for (int w = 0; w < count; ++w)
            p += (w ? QStringLiteral(" ") : QString()) +
                 kWords.at(int(rng.bounded(int(kWords.size()))));
        lines << p + QStringLiteral(".</p>");
    }
    lines << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

// The document's links as the view reports them, in document order.
QStringList linksOf(const QStringList& lines, const QString& file) {
    QStringList out;
    const QString prefix = QStringLiteral("file://") + file;
    for (const QString& l : lines)
        for (qsizetype at = l.indexOf(QStringLiteral("<a href=\"")); at >= 0;
             at = l.indexOf(QStringLiteral("<a href=\""), at + 1)) {
            const qsizetype from = at + 9;
            out << prefix + l.mid(from, l.indexOf(u'"', from) - from);
        }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    const int runs = std::max(5, argc > 2 ? std::atoi(argv[2]) : 9);
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("Большая книга.htm"));
    const QStringList book = makeBook();
    TextFile::writeLines(file, book);
    std::printf("book: %lld lines, %lld bytes; %d runs\n", qlonglong(book.size()),
                qlonglong(QFileInfo(file).size()), runs);

    std::vector<double> base, make, save, del, open;
    for (int r = 0; r < runs; ++r) {
        base.push_back(msOf([&] { TextFile::writeBytes(file, TextFile::readBytes(file)); }));
        QStringList lines;
        open.push_back(msOf([&] { lines = TextFile::readLines(file); }));
        QStringList links = linksOf(lines, file);
        const QString bookPath = QStringLiteral("shelf\\Большая книга.htm");
        QString anchor;
        int rows = 0;
        make.push_back(msOf([&] {
            ShelfBook::makeNote(lines, kPassage, int(links.size()), &anchor);
            TextFile::writeLines(file, lines);
            links.insert(0, QStringLiteral("file://") + file + anchor); // order does not matter
            rows = int(ShelfBook::noteRows(lines, links, bookPath).size());
        }));
        save.push_back(msOf([&] {
            ShelfBook::saveNote(lines, anchor,
                                {QStringLiteral("моя заметка"), QString(), QStringLiteral("ещё")});
            TextFile::writeLines(file, lines);
            rows = int(ShelfBook::noteRows(lines, links, bookPath).size());
        }));
        del.push_back(msOf([&] {
            ShelfBook::deleteNote(lines, anchor);
            TextFile::writeLines(file, lines);
            rows = int(ShelfBook::noteRows(lines, links, bookPath).size());
        }));
        if (rows != 40)
            std::fprintf(stderr, "unexpected notes list: %d rows\n", rows);
        // Back to the book without the note (the deleted link stays, as it does in the file).
        TextFile::writeLines(file, book);
    }
    const Stats b = stats(base);
    report("plain read + write (baseline)", b);
    report("open: read the book's lines", stats(open), &b);
    report("make a note (rewrite + list)", stats(make), &b);
    report("save a note (rewrite + list)", stats(save), &b);
    report("delete a note (rewrite + list)", stats(del), &b);

    // The shelf view reloads the book after a note or the bookmark is made.
    WebView view;
    view.resize(1000, 700);
    view.show();
    std::vector<double> reload;
    QEventLoop loop;
    QObject::connect(&view, &WebView::DownloadComplete, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(120000);
    view.Navigate(file);
    loop.exec();
    for (int r = 0; r < runs; ++r) {
        reload.push_back(msOf([&] {
            guard.start(120000);
            view.Refresh();
            loop.exec();
        }));
    }
    report("WB4 reload of the book", stats(reload), &b);
    std::printf("links in the view: %d\n", view.LinkCount());
    return 0;
}

// Driver of the section benchmarks: builds the data and runs the program's own code paths.
// Built twice by the run script: against this tree, and (with DEDEVED_BASELINE) against the tree
// the branch started from, so both paths are timed in one run.
//   bench_section_scan books <section folder> <count> <kilobytes>   write the book files
//   bench_section_scan settings <section folder> <rows>             a section of <rows> small
//                                                                   books and its settings file
//   bench_section_scan scan <section folder> <program folder>       rebuild the section:
//                                                                   prints "ms <t>"
//   bench_section_scan show <section folder>                        the section click, once
//       after a warm-up: prints "ms <show> peer_ms <read and split the settings file>"
#include "BenchWords.h"
#include "BookTableModel.h"
#include "Cp1251.h"
#include "SectionScan.h"
#include "SectionSettings.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>

namespace {

const QStringList& kWords = benchWords();

QByteArray paragraph(QRandomGenerator& rng, const QList<QByteArray>& words) {
    QByteArray p = "<p class=\"fr4\">";
    const int count = 20 + int(rng.bounded(30));
    for (int i = 0; i < count; ++i) {
        if (i)
            p += ' ';
        const QByteArray& w = words.at(int(rng.bounded(int(words.size()))));
        if (rng.bounded(12) == 0)
            p += "<b>" + w + "</b>";
        else
            p += w;
    }
    p += ".</p>\r\n";
    return p;
}

int writeBooks(const QString& folder, int count, int kilobytes) {
    QDir().mkpath(folder);
    QList<QByteArray> words;
    for (const QString& w : kWords)
        words.append(Cp1251::encode(w));
    QRandomGenerator rng(1251);
    for (int n = 0; n < count; ++n) {
        QByteArray book;
        book.reserve(kilobytes * 1024 + 4096);
        book += "<html>\r\n<head>\r\n";
        book += Cp1251::encode(QStringLiteral("<!--Автор книги номер %1-->\r\n").arg(n));
        book +=
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n";
        book += Cp1251::encode(QStringLiteral("<title>Книга %1: о молитве и терпении</title>\r\n")
                                   .arg((n * 7919) % count));
        book += "<link rel=\"stylesheet\" type=\"text/css\" href=\"styles/theme.css\">\r\n";
        book += "</head>\r\n<body>\r\n";
        while (book.size() < qsizetype(kilobytes) * 1024)
            book += paragraph(rng, words);
        book += "</body>\r\n</html>\r\n";
        QFile f(folder + QStringLiteral("/book%1.htm").arg(n, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write(book) != book.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    return 0;
}

int writeSettings(const QString& section, int count) {
    QDir().mkpath(section);
    const QString file = SectionSettings::fileFor(section);
    QRandomGenerator rng(1251);
    QList<BookRow> rows;
    for (int n = 0; n < count; ++n) {
        BookRow r;
        r.caption = kWords.at(int(rng.bounded(int(kWords.size())))) +
                    QStringLiteral(" %1, том %2").arg(rng.bounded(100000)).arg(n % 7);
        r.author = QStringLiteral("Автор ") + kWords.at(int(rng.bounded(int(kWords.size()))));
        const QString name = QStringLiteral("book%1.htm").arg(n, 5, 10, QLatin1Char('0'));
        r.path = QStringLiteral("01,Каталог\\01,Раздел\\") + name;
        rows.append(r);
        QFile book(section + u'/' + name);
        if (!book.open(QIODevice::WriteOnly) || book.write("<html>\r\n</html>\r\n") != 17)
            return 1;
    }
    SectionSettings::writeRows(file, rows);
    return 0;
}

int scan(const QString& section, const QString& programFolder) {
    QElapsedTimer t;
    t.start();
    const ScanResult result = ScanSectionBooks(section, programFolder);
    // The program lists the rows in the sorted table and writes the settings file from it.
    BookTableModel model;
    model.setRows(result.rows);
    SectionSettings::writeRows(SectionSettings::fileFor(section), model.rows());
    std::printf("books %lld ms %.1f\n", qlonglong(result.rows.size()), t.nsecsElapsed() / 1e6);
    return result.unreadable.isEmpty() ? 0 : 1;
}

// The click on a section whose settings file is up to date: count the books, read the
// settings file (URL and rows), fill the table sorted by title.
qsizetype showSection(const QString& section) {
    BookTableModel model;
    const int files = CountSectionFiles(section);
    const QString file = SectionSettings::fileFor(section);
#ifdef DEDEVED_BASELINE
    if (QFileInfo(file).isFile()) {
        const QString url = SectionSettings::readUrl(file);
        if (url.isEmpty()) {
            model.setRows(SectionSettings::readRows(file));
            model.sortBy(0);
        }
    }
#else
    SectionSettings::Contents contents = SectionSettings::read(file);
    if (contents.found && contents.url.isEmpty())
        model.setRows(std::move(contents.rows), 0);
#endif
    if (model.rowCount() != files)
        std::fprintf(stderr, "the settings file lists %d books, the section holds %d\n",
                     model.rowCount(), files);
    return model.rowCount();
}

int show(const QString& section) {
    const QString file = SectionSettings::fileFor(section);
    showSection(section);
    TextFile::readLines(file);
    QElapsedTimer t;
    t.start();
    const qsizetype rows = showSection(section);
    const qint64 ours = t.nsecsElapsed();
    t.start();
    const qsizetype lines = TextFile::readLines(file).size();
    const qint64 peer = t.nsecsElapsed();
    std::printf("rows %lld lines %lld ms %.2f peer_ms %.2f\n", qlonglong(rows), qlonglong(lines),
                ours / 1e6, peer / 1e6);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString mode = a.value(1);
    if (mode == QLatin1String("books") && a.size() == 5)
        return writeBooks(a[2], a[3].toInt(), a[4].toInt());
    if (mode == QLatin1String("settings") && a.size() == 4)
        return writeSettings(a[2], a[3].toInt());
    if (mode == QLatin1String("scan") && a.size() == 4)
        return scan(a[2], a[3]);
    if (mode == QLatin1String("show") && a.size() == 3)
        return show(a[2]);
    std::fprintf(stderr, "usage: see the comment at the top of bench_section_scan.cpp\n");
    return 2;
}

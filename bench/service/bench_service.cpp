// Driver of the file manager's benchmarks: makes the data and runs the program's own paths.
//   bench_service books <folder> <count> <kilobytes>       a section of book files
//   bench_service copy <folder> <into>                     copies the folder into <into> as the
//       panel does (one file operation, progress reported per item, one sync at the end):
//       prints "ms <t> progress <calls>"
//   bench_service library <root> <catalogs> <sections> <books>   numbered catalogs and sections,
//       each section with its settings file of <books> rows
//   bench_service list <root>                              the full list of books as the
//       command builds it (walk, prune, read every settings file, the table sorted by title):
//       prints "ms <t> rows <n>"
#include "BookTableModel.h"
#include "Cp1251.h"
#include "FileOperation.h"
#include "LibraryListing.h"
#include "SectionSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

namespace {

const QStringList kWords = {
    QStringLiteral("Господь"), QStringLiteral("благодать"), QStringLiteral("слово"),
    QStringLiteral("душа"),    QStringLiteral("молитва"),   QStringLiteral("терпение"),
    QStringLiteral("любовь"),  QStringLiteral("святой"),    QStringLiteral("Евангелие"),
    QStringLiteral("апостол"), QStringLiteral("сердце"),    QStringLiteral("покаяние"),
    QStringLiteral("Церковь"), QStringLiteral("вера"),      QStringLiteral("спасение"),
};

QString two(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

int writeBooks(const QString& folder, int count, int kilobytes) {
    QDir().mkpath(folder);
    QList<QByteArray> words;
    for (const QString& w : kWords)
        words.append(Cp1251::encode(w));
    QRandomGenerator rng(1251);
    for (int n = 0; n < count; ++n) {
        QByteArray book = "<html>\r\n<head>\r\n";
        book += Cp1251::encode(QStringLiteral("<title>Книга %1</title><!--Автор %1-->\r\n").arg(n));
        book += "</head>\r\n<body>\r\n";
        while (book.size() < qsizetype(kilobytes) * 1024) {
            book += "<p>";
            for (int i = 0; i < 40; ++i)
                book += words.at(int(rng.bounded(int(words.size())))) + ' ';
            book += "</p>\r\n";
        }
        book += "</body>\r\n</html>\r\n";
        QFile f(folder + QStringLiteral("/book%1.htm").arg(n, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write(book) != book.size())
            return 1;
    }
    return 0;
}

// The panel's progress: it repaints now and then; here the calls are only counted.
class CountingUi : public FileOperation::Ui {
public:
    int calls = 0;
    bool confirm(const QString&) override { return true; }
    bool progress(int, int, const QString&) override {
        ++calls;
        return true;
    }
};

int copy(const QString& folder, const QString& into) {
    CountingUi ui;
    QElapsedTimer t;
    t.start();
    const int result = FileOperation::run(FileOperation::Op::Copy, {folder}, into, ui);
    std::printf("ms %.1f progress %d\n", t.nsecsElapsed() / 1e6, ui.calls);
    return result;
}

int writeLibrary(const QString& root, int catalogs, int sections, int books) {
    QRandomGenerator rng(1251);
    for (int c = 1; c <= catalogs; ++c) {
        const QString catalog = two(c) + QStringLiteral(",Каталог ") + QString::number(c);
        for (int s = 1; s <= sections; ++s) {
            const QString section = two(s) + QStringLiteral(",Раздел ") + QString::number(s);
            const QString path = root + u'/' + catalog + u'/' + section;
            QDir().mkpath(path);
            QList<BookRow> rows;
            for (int b = 0; b < books; ++b) {
                BookRow r;
                r.caption = kWords.at(int(rng.bounded(int(kWords.size())))) +
                            QStringLiteral(" %1, том %2").arg(rng.bounded(100000)).arg(b % 7);
                r.author =
                    QStringLiteral("Автор ") + kWords.at(int(rng.bounded(int(kWords.size()))));
                r.path = catalog + u'\\' + section + QStringLiteral("\\book%1.htm").arg(b);
                rows.append(r);
            }
            SectionSettings::writeRows(SectionSettings::fileFor(path), rows);
        }
    }
    return 0;
}

int list(const QString& root) {
    QElapsedTimer t;
    t.start();
    LibraryListing::FullList full = LibraryListing::fullList(root);
    BookTableModel model;
    model.setRows(std::move(full.rows), BookTableModel::TitleColumn);
    std::printf("ms %.1f rows %d\n", t.nsecsElapsed() / 1e6, model.rowCount());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 5 && a[1] == QLatin1String("books"))
        return writeBooks(a[2], a[3].toInt(), a[4].toInt());
    if (a.size() == 4 && a[1] == QLatin1String("copy"))
        return copy(a[2], a[3]);
    if (a.size() == 6 && a[1] == QLatin1String("library"))
        return writeLibrary(a[2], a[3].toInt(), a[4].toInt(), a[5].toInt());
    if (a.size() == 3 && a[1] == QLatin1String("list"))
        return list(a[2]);
    std::fprintf(stderr, "usage: see the head of bench_service.cpp\n");
    return 2;
}

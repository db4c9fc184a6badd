// The editor on a 20 MB page of 1251 text with 200,000 hits, each measurement beside its
// baseline in the same run:
//  - Replace all on the editor document, its two snapshots included, against LC_ALL=C sed
//    doing the same byte replacement on the same file;
//  - loading a file into the document and saving it, against cat into a file;
//  - Find through the whole text (the command as the panel runs it);
//  - showing the document in the text widget, and the time per keystroke in it.
// Usage: bench_editor DATA_DIR [RUNS]
#include "BenchTiming.h"
#include "Cp1251.h"
#include "Dialogs.h"
#include "EditorDocument.h"
#include "EditorPanel.h"
#include "TextFile.h"
#include "UndoStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

using namespace BenchTiming;

namespace {

// No dialogs in a benchmark: every question is answered No, every file dialog cancelled.
class NoDialogs : public Dialogs {
public:
    void info(const QString&) override {}
    void warning(const QString& text) override {
        std::fprintf(stderr, "warning: %s\n", qPrintable(text));
    }
    void plain(const QString&, const QString&) override {}
    Answer questionYesNoCancel(const QString&) override { return Answer::No; }
    bool questionOkCancel(const QString&) override { return false; }
    QString openFile(const QString&, int, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString inputLine(const QString&, const QString&, const QString&, bool* ok) override {
        *ok = false;
        return {};
    }
    bool chooseFont(QFont&, QColor&) override { return false; }
    bool chooseColor(QColor&) override { return false; }
};

const QString kWord = QStringLiteral("смирение");
const QString kReplacement = QStringLiteral("кротость и смирение");
const QString kLastWord = QStringLiteral("аминь");

// 200,000 lines of Russian text in markup, each with the word once (in small letters only, so
// a case-insensitive and a case-sensitive replacement agree), padded to about 20 MB; the last
// line holds the word that Find looks for.
void makePage(const QString& path) {
    const QString lines[] = {
        QStringLiteral("<p class=\"t\">Блаженны нищие духом, ибо их есть Царство Небесное; "
                       "%1 есть начало мудрости (%2).</p>"),
        QStringLiteral("<p>Где гордость, там и падение; а где %1, там и мир душевный "
                       "и покой в Боге (глава %2).</p>"),
        QStringLiteral("<p><b>Слово %2.</b> Терпение и %1 приносят плод, когда человек "
                       "ищет не своего.</p>"),
    };
    QString text;
    text.reserve(21 * 1024 * 1024);
    text += QStringLiteral("<html>\n<head>\n<!--Составитель-->\n<title>Поучения</title>\n"
                           "</head>\n<body>\n");
    for (int i = 0; i < 200000; ++i) {
        text += lines[i % 3].arg(kWord).arg(i + 1);
        text += u'\n';
    }
    while (text.size() < 20 * 1024 * 1024)
        text += QStringLiteral("<p>Отче наш, Иже еси на небесех! Да святится имя Твое, да "
                               "приидет Царствие Твое.</p>\n");
    text += QStringLiteral("<p>") + kLastWord + QStringLiteral(".</p>\n</body>\n</html>");
    EditorText::write(path, text);
}

void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_editor DATA_DIR [RUNS]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(5, atoi(argv[2])) : 7;
    QDir().mkpath(dir);
    const QString page = dir + QStringLiteral("/page.htm");
    if (!QFile::exists(page))
        makePage(page);
    const QString sedScript = dir + QStringLiteral("/replace.sed");
    {
        QFile f(sedScript);
        f.open(QIODevice::WriteOnly);
        f.write(Cp1251::encode(
            QString(QStringLiteral("s/") + kWord + u'/' + kReplacement + QStringLiteral("/g\n"))));
    }
    const QString quoted = u'\'' + page + u'\'';
    std::printf("page: %.1f MB, %d runs each\n", QFileInfo(page).size() / 1048576.0, runs);

    // Replace all on the document, two snapshots included, against sed.
    std::vector<double> ours, sed;
    qsizetype hits = 0;
    const QString original = EditorText::read(page);
    for (int r = 0; r <= runs; ++r) {
        EditorDocument doc;
        doc.setText(original);
        UndoStore undo(dir + QStringLiteral("/undo"));
        undo.reset();
        const double t = msOf([&] {
            undo.record(QStringLiteral("До замены"), doc.text());
            hits = doc.replaceAll(kWord, kReplacement);
            undo.record(QStringLiteral("По замене"), doc.text());
        });
        const double s =
            shellMs(QStringLiteral("LC_ALL=C sed -f '") + sedScript + QStringLiteral("' ") +
                    quoted + QStringLiteral(" > '") + dir + QStringLiteral("/sed.out'"));
        if (r == 0) {
            // The warm-up round checks that both wrote the same bytes.
            doc.saveTo(dir + QStringLiteral("/ours.out"));
            QFile a(dir + QStringLiteral("/ours.out")), b(dir + QStringLiteral("/sed.out"));
            a.open(QIODevice::ReadOnly);
            b.open(QIODevice::ReadOnly);
            if (a.readAll() != b.readAll()) {
                std::fprintf(stderr, "replace all and sed differ\n");
                return 1;
            }
            continue;
        }
        ours.push_back(t);
        sed.push_back(s);
    }
    std::printf("replace all: %lld hits\n", static_cast<long long>(hits));
    Stats sedStats = stats(sed);
    report("replace all + 2 snapshots (document)", stats(ours), &sedStats, "sed", 2.0);

    // Load and save against cat (and, for scale, cat followed by a sync of the copy: every
    // save of the editor waits for the disk, as a save that survives a power cut must).
    ours.clear();
    std::vector<double> cat, catSync;
    const QString saved = dir + QStringLiteral("/saved.htm");
    const QString catOut = dir + QStringLiteral("/cat.out");
    for (int r = 0; r <= runs; ++r) {
        const double t = msOf([&] {
            EditorDocument doc;
            doc.load(page);
            doc.saveTo(saved);
        });
        const double c =
            shellMs(QStringLiteral("cat ") + quoted + QStringLiteral(" > '") + catOut + u'\'');
        const double cs = shellMs(QStringLiteral("cat ") + quoted + QStringLiteral(" > '") +
                                  catOut + QStringLiteral("' && sync '") + catOut + u'\'');
        if (r == 0) {
            // The warm-up round checks that the save gives back the file's bytes.
            QFile a(page), b(saved);
            a.open(QIODevice::ReadOnly);
            b.open(QIODevice::ReadOnly);
            if (a.readAll() != b.readAll()) {
                std::fprintf(stderr, "the saved page differs from the loaded one\n");
                return 1;
            }
            continue;
        }
        ours.push_back(t);
        cat.push_back(c);
        catSync.push_back(cs);
    }
    const Stats catStats = stats(cat);
    const Stats catSyncStats = stats(catSync);
    report("load + save (document)", stats(ours), &catStats, "cat", 1.5);
    report("", stats(ours), &catSyncStats, "cat + sync", 0);

    // The same load and save in parts: the load, the save (flush to the disk and rename
    // included), and for scale the flush alone: the saved bytes written again through a plain
    // file, then synced to the disk.
    {
        std::vector<double> load, save, flush, unflushed;
        QFile savedFile(saved);
        savedFile.open(QIODevice::ReadOnly);
        const QByteArray bytes = savedFile.readAll();
        const QString plain = dir + QStringLiteral("/plain.out");
        for (int r = 0; r <= runs; ++r) {
            EditorDocument doc;
            const double l = msOf([&] { doc.load(page); });
            const double s = msOf([&] { doc.saveTo(saved); });
            QFile out(plain);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(bytes);
            out.flush();
            const double f = msOf([&] { ::fdatasync(out.handle()); });
            if (r == 0)
                continue;
            load.push_back(l);
            save.push_back(s);
            flush.push_back(f);
            unflushed.push_back(l + s - f);
        }
        report("  load", stats(load), &catStats, "cat", 0);
        report("  save", stats(save), &catStats, "cat", 0);
        report("  flush to disk of the same bytes", stats(flush), &catStats, "cat", 0);
        report("  load + save less the flush", stats(unflushed), &catStats, "cat", 1.5);
    }

    // The panel: showing the page, Find through the text, typing, Replace all with the view.
    AppState st;
    st.ProgramFolder = dir + QStringLiteral("/program/");
    st.LibraryRoot = dir + QStringLiteral("/program");
    QDir().mkpath(st.ProgramFolder + QStringLiteral("system"));
    NoDialogs dialogs;
    EditorPanel panel(st, dialogs);
    panel.created();
    panel.resize(1200, 800);
    panel.show();
    settle();
    auto* memo = panel.findChild<QPlainTextEdit*>(QStringLiteral("Memo3"));
    auto* findCombo = panel.findChild<QComboBox*>(QStringLiteral("FindCombo"));
    auto* replaceCombo = panel.findChild<QComboBox*>(QStringLiteral("ReplaceCombo"));
    auto* findEdit = panel.findChild<QAction*>(QStringLiteral("FindEdit"));
    auto* replaceAll = panel.findChild<QAction*>(QStringLiteral("ReplaceAllEdit"));

    std::vector<double> show, find, keys, panelReplace;
    for (int r = 0; r < runs; ++r) {
        show.push_back(msOf([&] {
            panel.openPage(page, QString());
            settle();
        }));
        findCombo->setEditText(kLastWord);
        find.push_back(msOf([&] {
            findEdit->trigger();
            settle();
        }));
        // Keystrokes in the middle of the text, each with its repaint.
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(memo->document()->characterCount() / 2);
        memo->setTextCursor(cursor);
        memo->setFocus();
        settle();
        std::vector<double> perKey;
        for (int k = 0; k < 40; ++k) {
            perKey.push_back(msOf([&] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("а"));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier,
                                  QStringLiteral("а"));
                QApplication::sendEvent(memo, &press);
                QApplication::sendEvent(memo, &release);
                memo->viewport()->repaint();
                settle();
            }));
        }
        keys.push_back(stats(perKey).median);
        findCombo->setEditText(kWord);
        replaceCombo->setEditText(kReplacement);
        panelReplace.push_back(msOf([&] {
            replaceAll->trigger();
            settle();
        }));
        memo->document()->setModified(false);
    }
    report("show the page in the text widget", stats(show), nullptr, nullptr, 0);
    report("find to the last line (panel)", stats(find), nullptr, nullptr, 0);
    report("one keystroke with repaint", stats(keys), nullptr, nullptr, 0);
    std::printf("%-40s goal < 16 ms\n", "");
    report("replace all, shown in the widget (panel)", stats(panelReplace), nullptr, nullptr, 0);
    QDir(dir + QStringLiteral("/undo")).removeRecursively();
    QDir(st.ProgramFolder).removeRecursively();
    return 0;
}

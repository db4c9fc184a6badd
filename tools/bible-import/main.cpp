// bible-import: builds the Bible folders of the program.
//   bible-import library DATA BIBLE [--sword DIR]
//       every translation of the demo library into the folder BIBLE from the texts in DATA
//       (ru_synodal.tsv, ru_synodal_headings.tsv, cross_references.tsv,
//       cross_references_kjv.tsv) and the SWORD modules under DIR (default /usr/share/sword)
//   bible-import tsv TEXT HEADINGS FOLDER NAME
//   bible-import sword MODULE FOLDER NAME [--strong] [--nt] [--sword DIR]
//       one translation folder from a tab-separated text or a SWORD module
#include "BibleImport.h"
#include "IoError.h"
#include "SwordBible.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

using namespace BibleImport;

namespace {

// The title page's paragraphs; the count passed to list where this is used must match the array
// length.
const QString kSynodalTitle[] = {
    QStringLiteral("Синодальный перевод Библии (1876): 66 книг канона, с надписаниями псалмов. "
                   "Текст из модуля RusSynodal (CrossWire), общественное достояние."),
    QStringLiteral("Выберите книгу в списке слева. Номер стиха открывает в нижней части окна "
                   "его параллельные места; параллельные места по данным OpenBible.info "
                   "(CC BY)."),
};

const QString kStrongTitle[] = {
    QStringLiteral("Текст с номерами Стронга. Русского текста с номерами Стронга под свободной "
                   "лицензией нет, поэтому здесь <b>английский</b> перевод короля Якова "
                   "(King James Version, 1769) с номерами Стронга: модуль SWORD engKJV2006eb "
                   "(пакет Debian sword-text-kjv), общественное достояние."),
    QStringLiteral("Номер Стронга стоит после слова; нажмите на него, и в нижней части окна "
                   "откроется статья словаря Стронга: еврейского для Ветхого Завета, "
                   "греческого для Нового. Стихи пронумерованы по английской Библии (например, "
                   "Псалом 51 здесь соответствует Псалму 50 Синодального перевода)."),
    QStringLiteral("Параллельные места по данным OpenBible.info (CC BY), в английской "
                   "нумерации."),
};

const QString kNewTestamentTitle[] = {
    QStringLiteral("Новый Завет на английском языке: World English Bible, модуль SWORD "
                   "engWEB2015eb (пакет Debian sword-text-web), общественное достояние."),
    QStringLiteral("Перевод содержит только Новый Завет. Параллельные места по данным "
                   "OpenBible.info (CC BY); места из Ветхого Завета названы без ссылки."),
};

void usage() {
    std::fprintf(stderr,
                 "usage: bible-import library DATA BIBLE [--sword DIR]\n"
                 "       bible-import tsv TEXT HEADINGS FOLDER NAME\n"
                 "       bible-import sword MODULE FOLDER NAME [--strong] [--nt] [--sword DIR]\n");
}

// Copies the first n items; n must not exceed the array's length.
QStringList list(const QString* items, int n) {
    return QStringList(items, items + n);
}

// Builds three folders in turn. The Synodal text has its parallel passages in ppb. The Strong
// folder holds the English text with Strong links, its own parallel passages from the KJV-numbered
// references, and the dictionaries. The New Testament folder's passages go to ppn, reusing those
// same English references.
void library(const QString& data, const QString& bible, const QString& sword) {
    QElapsedTimer t;
    t.start();
    // Prints a label, a count and the seconds since library began (cumulative, not per step), then
    // flushes so progress shows during long runs.
    auto step = [&t](const char* what, int n) {
        std::printf("%-40s %6d  %.2f s\n", what, n, double(t.elapsed()) / 1000.0);
        std::fflush(stdout);
    };
    Translation synodal{QStringLiteral("Синодальный"), list(kSynodalTitle, 2),
                        readTsv(data + QStringLiteral("/ru_synodal.tsv"),
                                data + QStringLiteral("/ru_synodal_headings.tsv"))};
    writeTranslation(bible + u'/' + synodal.name, synodal);
    step("Синодальный: verses", synodal.verseCount());
    const QList<CrossReference> refs =
        readCrossReferences(data + QStringLiteral("/cross_references.tsv"));
    writeParallelPassages(bible + QStringLiteral("/ppb"), synodal.books, refs, true);
    step("ppb: references", int(refs.size()));

    Translation strong{QStringLiteral("Стронг"), list(kStrongTitle, 3),
                       SwordBible::read(sword, QStringLiteral("engKJV2006eb"), {true, false})};
    const QString strongFolder = bible + u'/' + strong.name;
    writeTranslation(strongFolder, strong);
    step("Стронг: verses", strong.verseCount());
    const QList<CrossReference> english =
        readCrossReferences(data + QStringLiteral("/cross_references_kjv.tsv"));
    // Written into the translation's own folder because these references use English verse
    // numbering, unlike the Synodal ones in ppb.
    writeParallelPassages(strongFolder, strong.books, english, true);
    step("Стронг: own parallel passages", int(english.size()));
    // Runs after writeTranslation, so the dictionary pages share the translation folder the verse
    // links point into.
    step("Стронг: dictionary entries", SwordBible::writeStrongDictionaries(sword, strongFolder));

    Translation web{QStringLiteral("Новый Завет (WEB)"), list(kNewTestamentTitle, 2),
                    SwordBible::read(sword, QStringLiteral("engWEB2015eb"), {false, true})};
    writeTranslation(bible + u'/' + web.name, web);
    step("Новый Завет (WEB): verses", web.verseCount());
    // linkOldTestament false: this translation has no Old Testament pages for a link to open.
    writeParallelPassages(bible + QStringLiteral("/ppn"), web.books, english, false);
    step("ppn: done", int(web.books.size()));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Drops the program name.
    QStringList args = app.arguments().mid(1);
    QString sword = QStringLiteral("/usr/share/sword");
    bool strong = false, nt = false;
    QStringList plain;
    // Options may stand anywhere among the words. A --sword with no value after it, or any unknown
    // option, leads to usage and exit code 2.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--sword" && i + 1 < args.size())
            sword = args[++i];
        else if (args[i] == u"--strong")
            strong = true;
        else if (args[i] == u"--nt")
            nt = true;
        else if (args[i].startsWith(u'-'))
            return usage(), 2;
        else
            plain << args[i];
    }
    try {
        // The mode is chosen by the first word together with the number of words; any other
        // combination prints usage.
        if (plain.size() == 3 && plain[0] == u"library") {
            library(plain[1], QDir(plain[2]).absolutePath(), sword);
        } else if (plain.size() == 5 && plain[0] == u"tsv") {
            // A tab-separated translation gets an empty title page.
            writeTranslation(plain[3], Translation{plain[4], {}, readTsv(plain[1], plain[2])});
        } else if (plain.size() == 4 && plain[0] == u"sword") {
            // The title page is the module's description as its only paragraph.
            const Translation t{plain[3],
                                {SwordBible::description(sword, plain[1])},
                                SwordBible::read(sword, plain[1], {strong, nt})};
            writeTranslation(plain[2], t);
            // With --strong the dictionaries go into the same folder, where the verse links expect
            // them.
            if (strong)
                SwordBible::writeStrongDictionaries(sword, plain[2]);
        } else {
            usage();
            return 2;
        }
    } catch (const IoError& e) {
        std::fprintf(stderr, "bible-import: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}

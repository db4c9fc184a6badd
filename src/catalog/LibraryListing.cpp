/*
 * Walks the library two levels down: numbered catalog folders in the root, then numbered section
 * folders in each catalog. Several operations build on that walk: the full book list read from
 * each section's own settings file, removal of a section's other .ini files, and hiding of theme
 * folders. fullList, deleteOldSettings and hideThemeFolders each start from a fresh walkLibrary.
 * untitledPages and the list-page helpers work on a single folder or a given list.
 */
#include "LibraryListing.h"

#include "BookFile.h"
#include "FolderEntries.h"
#include "HiddenAttribute.h"
#include "LargeMemory.h"
#include "Paths.h"
#include "RegularFile.h"
#include "SectionScan.h"
#include "SectionSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <future>

namespace LibraryListing {

namespace {

bool isNumbered(const QString& name) {
    // This is the same rule as a catalog name, a comma at index 2: "01,Name" passes and "ab" does
    // not.
    return name.size() > 2 && name.at(2) == QLatin1Char(',');
}

QString joined(const QString& folder, const QString& name) {
    // Keeps a root of "/" from giving "//name".
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString rn() {
    return QStringLiteral("\r\n");
}

} // namespace

QStringList ListNumberedFolders(const QString& folder) {
    QStringList out;
    // Hidden and system folders are included; the order is the iterator's, not sorted.
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (isNumbered(name))
            out.append(joined(folder, name));
    }
    return out;
}

Walk walkLibrary(const QString& libraryRoot) {
    Walk walk;
    walk.catalogs = ListNumberedFolders(libraryRoot);
    for (const QString& catalog : std::as_const(walk.catalogs))
        walk.sections += ListNumberedFolders(catalog);
    return walk;
}

QString PruneSectionSettings(const QString& sectionPath, int* deleted) {
    // A section keeps only the file named after its folder: ".../02,Poems" keeps "02,Poems.ini",
    // matched byte for byte, letter case included.
    const QByteArray own = QFile::encodeName(QFileInfo(sectionPath).fileName()) + ".ini";
    QString ownPath;
    // "*.ini" matches as the Windows pattern does: the extension in any letter case.
    forEachFileEntry(
        sectionPath, [](QByteArrayView name) { return endsWithCaseFree(name, ".ini"); },
        [&](QByteArrayView name) {
            const QString path = joined(sectionPath, QFile::decodeName(name.toByteArray()));
            if (name == own) {
                ownPath = path;
                return;
            }
            // deleted counts each file handed to remove.
            QFile::remove(path);
            if (deleted)
                ++*deleted;
        });
    // Empty when the section has no own settings file.
    return ownPath;
}

namespace {

// The rows of sections [from, to) of the walk, in walk order, with the stray settings files
// pruned, room kept for as many rows in sections more as in the first; done counts the
// sections finished, and afterEach runs after each one.
FullList listSections(const QStringList& sections, qsizetype from, qsizetype to, qsizetype roomFor,
                      std::atomic<int>& done, const std::function<void()>& afterEach) {
    FullList part;
    QByteArray bytes; // one buffer for every settings file
    for (qsizetype k = from; k < to; ++k) {
        const QString& section = sections.at(k);
        const QString own = PruneSectionSettings(section, &part.deleted);
        // A section without its own file, or one that cannot be read, adds no rows but still
        // counts as done.
        if (!own.isEmpty() && RegularFile::read(own, bytes).status == RegularFile::Status::Ok) {
            const qsizetype first = part.rows.size();
            SectionSettings::appendRows(bytes, part.rows);
            // first stays 0 until this part has any rows. With 120 rows from the first such
            // section and roomFor 10, room for 1200 rows is reserved once, and
            // LargeMemory::preferHugePages is given that whole buffer's size in bytes.
            if (first == 0) {
                part.rows.reserve(part.rows.size() * roomFor);
                LargeMemory::preferHugePages(part.rows.data(),
                                             part.rows.capacity() * qsizetype(sizeof(BookRow)));
            }
            const QString folder = QFileInfo(section).fileName();
            // Only the rows just appended get the section's folder name.
            for (qsizetype i = first; i < part.rows.size(); ++i)
                part.rows[i].folder = folder;
        }
        ++done;
        if (afterEach)
            afterEach();
    }
    return part;
}

} // namespace

FullList fullList(const QString& libraryRoot,
                  const std::function<void(int done, int total)>& progress) {
    const Walk walk = walkLibrary(libraryRoot);
    const int total = int(walk.sections.size());
    // With 7 sections, half is 3: this thread reads sections 0–2 with room for 7, and the second
    // task reads 3–6 with room for 4.
    const int half = total / 2;
    // The second half of the sections is read beside the first, on a thread of its own (here
    // afterwards when no thread can be had); progress is reported from the caller's thread only.
    std::atomic<int> done = 0;
    // Under deferred launch, wait_for returns deferred rather than timeout, so the loop ends and
    // get runs the whole second half on this thread.
    auto second = std::async(std::launch::async | std::launch::deferred, [&] {
        // No afterEach, so progress is never called from the worker.
        return listSections(walk.sections, half, total, total - half, done, {});
    });
    const auto report = [&] {
        if (progress)
            progress(done, total);
    };
    // The lambdas capture walk and done by reference; get is called before either goes out of
    // scope.
    FullList list = listSections(walk.sections, 0, half, total, done, report);
    // While the second half runs on, progress is reported every 50 ms.
    while (second.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout)
        report();
    FullList rest = second.get();
    // The second half's rows go after the first's, keeping walk order.
    list.rows.append(std::move(rest.rows));
    list.deleted += rest.deleted;
    // A last report with done equal to total; none when there were no sections.
    if (total > 0)
        report();
    return list;
}

Counts deleteOldSettings(const QString& libraryRoot) {
    const Walk walk = walkLibrary(libraryRoot);
    Counts c;
    c.catalogs = int(walk.catalogs.size());
    c.sections = int(walk.sections.size());
    for (const QString& section : walk.sections)
        PruneSectionSettings(section, &c.changed);
    return c;
}

QString deleteOldSettingsMessage(const Counts& c) {
    // With nothing deleted, the shorter message gives only the counts looked at.
    if (c.changed == 0)
        return QStringLiteral("Устаревшие файлы настройки не обнаружены!\r\nПросмотрено:\r\n"
                              "Каталогов: ") +
               QString::number(c.catalogs) + rn() + QStringLiteral("Разделов: ") +
               QString::number(c.sections);
    return QStringLiteral("Устаревшие файлы настройки удалены!\r\nКоличество удалённых файлов: ") +
           QString::number(c.changed) + rn() + QStringLiteral("Просмотрено:") + rn() +
           QStringLiteral("Каталогов: ") + QString::number(c.catalogs) + rn() +
           QStringLiteral("Разделов: ") + QString::number(c.sections);
}

Counts hideThemeFolders(const QString& libraryRoot) {
    const Walk walk = walkLibrary(libraryRoot);
    Counts c;
    c.catalogs = int(walk.catalogs.size());
    c.sections = int(walk.sections.size());
    QStringList entries;
    for (const QString& section : walk.sections) {
        // Only direct entries of each section are looked at, files as well as folders, with exact,
        // case-sensitive names.
        QDirIterator it(section,
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            it.next();
            const QString name = it.fileName();
            if (name == QLatin1String("images") || name == QLatin1String("styles"))
                entries.append(it.filePath());
        }
    }
    // Every match is collected over all sections before any is given the hidden attribute; changed
    // is the number of matches.
    for (const QString& entry : std::as_const(entries))
        HiddenAttribute::setHidden(entry);
    c.changed = int(entries.size());
    return c;
}

QString hideThemeFoldersMessage(const Counts& c) {
    return QStringLiteral("Установлены атрибуты \"Скрытый\" для папок тем оформления\r\n"
                          "Количество папок: ") +
           QString::number(c.changed) + rn() + QStringLiteral("Каталогов: ") +
           QString::number(c.catalogs) + rn() + QStringLiteral("Разделов: ") +
           QString::number(c.sections);
}

QStringList untitledPages(const QString& folder) {
    QStringList names;
    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QByteArray bytes;
    for (const QString& name : files) {
        // A file is listed when its name passes isBookFileName, it reads as a regular file, and
        // BookFile finds an empty title; unreadable files are skipped, and names come sorted,
        // hidden files included.
        if (!isBookFileName(name))
            continue;
        if (RegularFile::read(Paths::childPath(folder, name), bytes).status !=
            RegularFile::Status::Ok)
            continue;
        if (BookFile::read(bytes).title.isEmpty())
            names.append(name);
    }
    return names;
}

QStringList listPageLines(const ListPage& page) {
    QStringList l;
    // Builds the page line by line: script and styles, then header paragraphs with the name, count
    // caption and count, then a two-column table of caption and author for each row.
    l << QStringLiteral("<html>") << QStringLiteral("<head>");
    // The row colouring: every cell of a row (an element or its id) gets the class name.
    l << QStringLiteral("<script language=\"JavaScript\">")
      << QStringLiteral("function _coloredTDs(row, className) {")
      << QStringLiteral("  if (typeof(row) == \"string\") row = document.getElementById(row);")
      << QStringLiteral("  if (!row) return false;") << QStringLiteral("  var cells = null;")
      << QStringLiteral("  if (row.getElementsByTagName) cells = row.getElementsByTagName(\"td\");")
      << QStringLiteral("  else if (row.cells) cells = row.cells;")
      << QStringLiteral("  if (!cells) return false;")
      << QStringLiteral("  for (var i = 0; i < cells.length; i++) cells[i].className = className;")
      << QStringLiteral("  return true;") << QStringLiteral("}") << QStringLiteral("</script>");
    l << QStringLiteral("<title>Список книг</title>") << QStringLiteral("<style>")
      << QStringLiteral(".msotitle {text-align: left; color: #008000; font-family: Tahoma; "
                        "text-indent: 0; line-height: 60px; font-size: 36pt;}")
      << QStringLiteral(
             ".fr2 {word-spacing: 0;font-style: italic;font-family: GaramondBookCTT;margin-right: "
             "0;text-indent: 0;margin-top: 0;background-color: #7CDB77;margin-bottom: "
             "0;line-height: 30px;color: #FFFFFF;text-align: left;margin-left: 0;font-size: "
             "18pt;}")
      << QStringLiteral(".fr4 {color: #008000;text-align: left;font-size: 16pt;font-family: "
                        "tahoma;text-indent: 0;}")
      << QStringLiteral("p {word-spacing: 0;color: #008000;margin-bottom: 0;margin-top: "
                        "0;text-indent: 00.0;margin-right: 0;line-height: 100%;text-align: "
                        "left;font-size: 14pt;font-family: tahoma;margin-left: 0;}")
      << QStringLiteral(".Tby1{background:#7CDB77;}.Tby1-0{background:#D4D4D4;}.Tby1-1{"
                        "background:#CCFFCC;}.Tby1-2{background:#B3EBB1;}")
      << QStringLiteral("</style>") << QStringLiteral("</head>");
    l << QStringLiteral("<body bgcolor=\"#ECFFEC\">")
      << QStringLiteral("<p class=\"fr2\">Кодекслит</p>");
    l << QStringLiteral("<p class=\"msotitle\">") + page.name + QStringLiteral("</p>");
    l << QStringLiteral("<p class=\"fr4\" style=\"margin-top: 5px; margin-bottom: 5px\">") +
             page.countCaption + QStringLiteral(" <font color=\"#F81003\">") + page.count +
             QStringLiteral("</font></p>");
    l << QStringLiteral("<table id=\"table1\" cellspacing=\"1\" cellpadding=\"1\" width=\"100%\" "
                        "border=\"0\">")
      << QStringLiteral("<tr><td width=\"50%\" bgcolor=\"#7CDB77\">")
      << QStringLiteral("<p><font color=\"#ffffff\" size=\"5\">Название книги</font></p></td><td "
                        "width=\"50%\" bgcolor=\"#7CDB77\" height=\"25\">")
      << QStringLiteral("<p><font color=\"#ffffff\" size=\"5\">Автор</font></p></td>");
    // The hover handlers swap each cell's class between Tby1-1 and Tby1-2 through _coloredTDs.
    const QString rowStart = QStringLiteral("<tr onmouseover=\"_coloredTDs(this,'Tby1-2');\" "
                                            "onmouseout=\"_coloredTDs(this,'Tby1-1');\">");
    int k = 0;
    // Rows are numbered from 1 in the list's order, so the first row reads "1. " followed by its
    // caption.
    for (const BookRow& row : page.rows)
        l << rowStart + QStringLiteral("<td width=\"65%\" class=\"Tby1-1\"><p>") +
                 QString::number(++k) + QStringLiteral(". ") + row.caption +
                 QStringLiteral("</p></td><td width=\"35%\" class=\"Tby1-1\"><p>") + row.author +
                 QStringLiteral("</p></td></tr>");
    l << QStringLiteral("<tr><td>") << QStringLiteral("</table>");
    l << QStringLiteral("<p>Программная генерация страницы: <font color=\"#F81003\">") +
             page.windowCaption + QStringLiteral("</font></p>");
    l << QStringLiteral("</body>") << QStringLiteral("</html>");
    return l;
}

QString listPageFileName(const QString& name) {
    return QStringLiteral("Список книг - ") + name + QStringLiteral(".htm");
}

QString listPageSavedMessage(const QString& name) {
    // Builds the name through listPageFileName, so the message names the same file that is
    // written.
    return QStringLiteral("Список книг главной таблицы сохранён на рабочем столе\r\nв файле ") +
           listPageFileName(name);
}

} // namespace LibraryListing

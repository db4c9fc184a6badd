#include "LibraryListing.h"

#include "BookFile.h"
#include "HiddenAttribute.h"
#include "RegularFile.h"
#include "SectionScan.h"
#include "SectionSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace LibraryListing {

namespace {

bool isNumbered(const QString& name) {
    return name.size() > 2 && name.at(2) == QLatin1Char(',');
}

QString joined(const QString& folder, const QString& name) {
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
    const QString own = QFileInfo(sectionPath).fileName() + QStringLiteral(".ini");
    QString ownPath;
    QDirIterator it(sectionPath, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        // "*.ini" matches as the Windows pattern does: the extension in any letter case.
        if (!name.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive))
            continue;
        if (name == own) {
            ownPath = it.filePath();
            continue;
        }
        QFile::remove(it.filePath());
        if (deleted)
            ++*deleted;
    }
    return ownPath;
}

FullList fullList(const QString& libraryRoot,
                  const std::function<void(int done, int total)>& progress) {
    FullList list;
    const Walk walk = walkLibrary(libraryRoot);
    const int total = int(walk.sections.size());
    int done = 0;
    for (const QString& section : walk.sections) {
        const QString own = PruneSectionSettings(section, &list.deleted);
        if (!own.isEmpty()) {
            const QString folder = QFileInfo(section).fileName();
            QList<BookRow> rows = SectionSettings::read(own).rows;
            if (list.rows.isEmpty())
                list.rows.reserve(rows.size() * total);
            for (BookRow& row : rows) {
                row.folder = folder;
                row.picture = 0;
                list.rows.append(std::move(row));
            }
        }
        if (progress)
            progress(++done, total);
    }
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
        QDirIterator it(section,
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            it.next();
            const QString name = it.fileName();
            if (name == QLatin1String("images") || name == QLatin1String("styles"))
                entries.append(it.filePath());
        }
    }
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
        if (!isBookFileName(name))
            continue;
        if (RegularFile::read(dir.filePath(name), bytes).status != RegularFile::Status::Ok)
            continue;
        if (BookFile::read(bytes).title.isEmpty())
            names.append(name);
    }
    return names;
}

QStringList listPageLines(const ListPage& page) {
    QStringList l;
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
    const QString rowStart = QStringLiteral("<tr onmouseover=\"_coloredTDs(this,'Tby1-2');\" "
                                            "onmouseout=\"_coloredTDs(this,'Tby1-1');\">");
    int k = 0;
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
    return QStringLiteral("Список книг главной таблицы сохранён на рабочем столе\r\nв файле ") +
           listPageFileName(name);
}

} // namespace LibraryListing

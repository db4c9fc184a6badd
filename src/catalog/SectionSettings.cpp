#include "SectionSettings.h"

#include "Cp1251.h"
#include "IniFile.h"
#include "IoError.h"
#include "TextFile.h"

#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Lp");

} // namespace

namespace SectionSettings {

QString fileFor(const QString& sectionPath) {
    QString section = sectionPath;
    while (section.size() > 1 && (section.endsWith(u'/') || section.endsWith(u'\\')))
        section.chop(1);
    return section + u'/' + QFileInfo(section).fileName() + QStringLiteral(".ini");
}

QList<BookRow> parseRows(const QByteArray& bytes) {
    QStringList titles, authors, paths;
    const char* s = bytes.constData();
    const qsizetype n = bytes.size();
    // Lines end at CR, LF or CR LF; each value is decoded straight from the file's bytes.
    for (qsizetype start = 0; start < n;) {
        qsizetype end = start;
        while (end < n && s[end] != '\r' && s[end] != '\n')
            ++end;
        const QByteArrayView line(s + start, end - start);
        start = end + (end + 1 < n && s[end] == '\r' && s[end + 1] == '\n' ? 2 : 1);
        if (line.isEmpty())
            continue;
        QStringList* list = nullptr;
        if (line.at(0) == 'L')
            list = line.size() > 1 && line.at(1) == 'd' ? &paths : &titles;
        else if (line.at(0) == 'P')
            list = &authors;
        if (list)
            list->append(Cp1251::decode(line.sliced(line.indexOf('=') + 1)));
    }
    QList<BookRow> rows = rowsFromColumns(titles, authors, paths);
    for (BookRow& row : rows)
        row.picture = row.caption == kMissingTitleCaption ? 1 : 0;
    return rows;
}

QList<BookRow> readRows(const QString& file) {
    if (!QFileInfo(file).isFile())
        return {};
    try {
        return parseRows(TextFile::readBytes(file));
    } catch (const IoError&) {
        return {};
    }
}

QString readUrl(const QString& file) {
    return IniFile(file).readString(kSection, QStringLiteral("URL"), QString()).trimmed();
}

QByteArray rowsBytes(const QList<BookRow>& rows) {
    QByteArray out;
    qsizetype total = 8;
    for (const BookRow& row : rows)
        total += row.caption.size() + row.author.size() + row.path.size() + 3 * 12;
    out.reserve(total);
    out.append("[Lp]\r\n");
    const auto group = [&](const char* key, auto field) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            out.append(key).append(QByteArray::number(i)).append('=');
            out.append(Cp1251::encode(field(rows.at(i)))).append("\r\n");
        }
    };
    group("L", [](const BookRow& r) -> const QString& { return r.caption; });
    group("P", [](const BookRow& r) -> const QString& { return r.author; });
    group("Ld", [](const BookRow& r) -> const QString& { return r.path; });
    return out;
}

void writeRows(const QString& file, const QList<BookRow>& rows) {
    TextFile::writeBytes(file, rowsBytes(rows));
}

void writeUrl(const QString& file, const QString& url) {
    IniFile ini(file);
    ini.writeString(kSection, QStringLiteral("URL"), url);
    ini.save();
}

} // namespace SectionSettings

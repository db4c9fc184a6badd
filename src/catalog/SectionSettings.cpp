#include "SectionSettings.h"

#include "Cp1251.h"
#include "IniFile.h"
#include "RegularFile.h"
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

namespace {

// The rows of the file's bytes appended to rows (and the URL into *url unless it is null):
// the titles make the rows; the n-th author and path go to the n-th row, also when their lines
// come before the title's.
void parseInto(QByteArrayView bytes, QList<BookRow>& rows, QString* url) {
    const qsizetype base = rows.size();
    qsizetype authors = 0, paths = 0;
    // Authors and paths met before their title: (row, value), rare.
    QList<std::pair<qsizetype, QString>> early[2];
    // The authors met last: a section's books often share one, and then share its text.
    constexpr int kRecent = 16;
    std::pair<QByteArrayView, QString> recent[kRecent];
    int next = 0;
    const auto authorOf = [&](QByteArrayView value) {
        for (const auto& [bytes, text] : recent)
            if (bytes.data() && bytes == value)
                return text;
        recent[next] = {value, Cp1251::decode(value)};
        const QString& text = recent[next].second;
        next = (next + 1) % kRecent;
        return text;
    };
    const auto place = [&](int kind, qsizetype& count, QByteArrayView value) {
        const qsizetype row = base + count++;
        QString text = kind == 0 ? authorOf(value) : Cp1251::decode(value);
        if (row < rows.size())
            (kind == 0 ? rows[row].author : rows[row].path) = std::move(text);
        else
            early[kind].append({row, std::move(text)});
    };
    bool inLp = false, urlFound = url == nullptr;
    const char* s = bytes.data();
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
        const char first = line.at(0);
        if (first == 'L' || first == 'P') {
            const QByteArrayView value = line.sliced(line.indexOf('=') + 1);
            if (first == 'P')
                place(0, authors, value);
            else if (line.size() > 1 && line.at(1) == 'd')
                place(1, paths, value);
            else
                rows.emplace_back().caption = Cp1251::decode(value);
            continue;
        }
        // The few other lines: a section header, perhaps the URL (a line that starts with L or
        // P is neither). Read by the settings reader's rules.
        if (urlFound)
            continue;
        const QString text = Cp1251::decode(line);
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            inLp = trimmed.mid(1, trimmed.size() - 2)
                       .trimmed()
                       .compare(kSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = text.indexOf(u'=');
        if (inLp && eq > 0 &&
            text.left(eq).trimmed().compare(QLatin1String("URL"), Qt::CaseInsensitive) == 0) {
            *url = text.mid(eq + 1).trimmed();
            urlFound = true;
        }
    }
    for (int kind = 0; kind < 2; ++kind)
        for (auto& [row, text] : early[kind])
            if (row < rows.size())
                (kind == 0 ? rows[row].author : rows[row].path) = std::move(text);
}

} // namespace

Contents parse(const QByteArray& bytes) {
    Contents out;
    out.found = true;
    parseInto(bytes, out.rows, &out.url);
    for (BookRow& row : out.rows)
        row.picture = row.caption == kMissingTitleCaption ? 1 : 0;
    return out;
}

void appendRows(QByteArrayView bytes, QList<BookRow>& rows) {
    parseInto(bytes, rows, nullptr);
}

Contents read(const QString& file) {
    QByteArray bytes;
    if (RegularFile::read(file, bytes).status != RegularFile::Status::Ok)
        return {};
    return parse(bytes);
}

QList<BookRow> parseRows(const QByteArray& bytes) {
    return parse(bytes).rows;
}

QList<BookRow> readRows(const QString& file) {
    return read(file).rows;
}

QString readUrl(const QString& file) {
    return read(file).url;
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

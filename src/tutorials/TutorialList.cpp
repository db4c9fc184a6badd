/*
 * Keeps the tutorials list in the [Ap] section of an IniFile. It also turns a page's bytes into a
 * one-line caption that reads back from that file unchanged.
 */
#include "TutorialList.h"

#include "Cp1251.h"
#include "IniFile.h"

namespace {
const QString kSection = QStringLiteral("Ap");
}

namespace TutorialList {

QList<TutorialRow> read(const IniFile& ini) {
    QList<TutorialRow> rows;
    QString path;
    // Reads until the first blank caption. A missing Path key keeps the previous path: with
    // Item0=A, Path0=x and Item1=B alone, row 1 is (B, x). A missing Path0 gives an empty path.
    for (int i = 0;; ++i) {
        const QString n = QString::number(i);
        const QString caption = ini.readString(kSection, QStringLiteral("Item") + n, QString());
        if (caption.isEmpty())
            break;
        if (ini.hasKey(kSection, QStringLiteral("Path") + n))
            path = ini.readString(kSection, QStringLiteral("Path") + n, QString());
        rows.append({caption, path});
    }
    return rows;
}

void write(IniFile& ini, const QList<TutorialRow>& rows) {
    // Erasing first drops keys beyond the new count: five old rows followed by three new ones
    // leave no Item3 or Item4.
    ini.eraseSection(kSection);
    for (qsizetype i = 0; i < rows.size(); ++i)
        ini.writeString(kSection, QStringLiteral("Item") + QString::number(i), rows[i].caption);
    for (qsizetype i = 0; i < rows.size(); ++i)
        ini.writeString(kSection, QStringLiteral("Path") + QString::number(i), rows[i].path);
}

QString pageTitle(QByteArrayView bytes, const QString& address) {
    const QByteArray lower = Cp1251::toLower(bytes);
    // Positions found in the lowered copy are used to slice the original bytes, so the title keeps
    // its case.
    const qsizetype open = lower.indexOf("<title>");
    if (open >= 0) {
        // 7 is the length of "<title>".
        const qsizetype from = open + 7;
        // The close tag is searched from the start, so one that comes before the open tag gives
        // close < from. That yields an empty title, which falls back to the address.
        const qsizetype close = lower.indexOf("</title>");
        // Line breaks in a title would break the settings file's lines.
        const QString title =
            close >= from ? Cp1251::decode(bytes.sliced(from, close - from)) : QString();
        QString oneLine = title;
        oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
            .replace(u'\r', u' ')
            .replace(u'\n', u' ');
        // The settings reader trims values, and a blank caption would end the list.
        oneLine = oneLine.trimmed();
        if (!oneLine.isEmpty())
            return oneLine;
    }
    // lastIndexOf gives -1 when the separator is absent, so mid(0) keeps the whole address. For
    // example, "C:\books\a.htm" gives "a.htm".
    const qsizetype slash = std::max(address.lastIndexOf(u'/'), address.lastIndexOf(u'\\'));
    const QString name = address.mid(slash + 1).trimmed();
    return name.isEmpty() ? address.trimmed() : name;
}

bool add(QList<TutorialRow>& rows, const TutorialRow& row) {
    // An exact, case-sensitive comparison in a linear scan.
    for (const TutorialRow& r : rows)
        if (r.caption == row.caption)
            return false;
    rows.append(row);
    return true;
}

} // namespace TutorialList

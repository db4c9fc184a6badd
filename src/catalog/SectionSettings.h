#pragma once

#include "BookRow.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// The settings file of a section: "<section>/<section folder name>.ini", 1251 text with CR LF,
// one section [Lp] holding the table of books (L<i> titles, P<i> authors, Ld<i> paths, written
// in that grouping) and URL, the page attached to the section.
namespace SectionSettings {

QString fileFor(const QString& sectionPath);

// What showing a section needs from its settings file, from one read and one pass.
struct Contents {
    bool found = false; // the file is there and could be read
    QList<BookRow> rows;
    QString url; // as readUrl gives it
};
// Reads the file once (through RegularFile) and gives its rows and URL; a missing or unreadable
// file gives found = false and nothing else.
Contents read(const QString& file);
// The same from the file's bytes.
Contents parse(const QByteArray& bytes);

// Rows from the file's lines by their first letters, in file order per kind: "L" not followed
// by "d" gives a title, "P" an author, "Ld" a path; the value is what follows the first "="
// (the whole line when there is none). Other lines (the section header, URL, keys in lower
// case) give nothing. A missing author or path is empty; surplus P/Ld lines are ignored.
// Picture 1 for the missing-title caption. A missing or unreadable file gives no rows.
QList<BookRow> readRows(const QString& file);
// The same from the file's bytes.
QList<BookRow> parseRows(const QByteArray& bytes);
// The rows of the file's bytes as parseRows gives them, appended to rows, with picture 0.
void appendRows(QByteArrayView bytes, QList<BookRow>& rows);
// [Lp] URL, found as the settings reader finds it (section and key names in any case, blanks
// around them and around the value ignored, the first URL of the first [Lp] that has one);
// empty when the key or the file is missing.
QString readUrl(const QString& file);

// The file's bytes for these rows: "[Lp]", then L0.., P0.., Ld0.. (1251, CR LF). No URL.
QByteArray rowsBytes(const QList<BookRow>& rows);
// Replaces the file with the rows (an attached page is dropped); throws IoError.
void writeRows(const QString& file, const QList<BookRow>& rows);
// Sets [Lp] URL and keeps the rest of the file; throws IoError.
void writeUrl(const QString& file, const QString& url);

} // namespace SectionSettings

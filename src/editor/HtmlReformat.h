#pragma once

#include <QString>
#include <QStringList>

// Reformatting of HTML pages: block-level elements on lines of their own, tags in lower case,
// runs of blanks and empty lines removed.

// Inserts CR LF before "<title>", "<!--", "<link", "<meta", "<body", "</head", "<p", "<li",
// "<h", "</body", "</html", "<tr", "<table", "</table"; after "<br>"; and after the first ">"
// following "<td" or "<body". Tag texts match ignoring case and are prefixes ("<li" also breaks
// before "<link", which so gets two breaks).
QString SplitBeforeTags(const QString& s);

// In every line, each stretch from a "<" to the next ">" is lower-cased (1251 rules, Cyrillic
// included). A "<" without a ">" after it changes nothing. Comments, from "<!--" to the next
// "-->" (on a later line too), are left exactly as they are.
void LowerCaseTags(QStringList& lines);

// Runs of blanks become one blank, one trailing blank goes, and empty lines are dropped. Tabs
// and non-breaking spaces stay.
void CompactWhitespace(QStringList& lines);

// SplitBeforeTags on each line; the results joined into one text with one blank before each
// line (so words at line ends stay apart); that text split at its line breaks; then
// LowerCaseTags and CompactWhitespace.
QStringList ReformatLines(const QStringList& lines);

// Reads the page file (1251), reformats its lines and writes them back through a safe save.
// Throws IoError; on failure the file is left as it was.
void ReformatPageFile(const QString& path);

// "Переформатирование текста\r\nв файле <file name>, выполнено!"
QString ReformatDoneMessage(const QString& path);

// Appends the lines of a text to out, split at CR LF, a lone CR or a lone LF; a text ending
// in a break adds no empty last line.
void AppendSplitAtBreaks(QStringList& out, const QString& joined);

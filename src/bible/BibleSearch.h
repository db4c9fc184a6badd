#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class ByteFinder;

// The search over a translation's index Finding.txt: one verse per line, the verse's link up
// to the first "</a>", then the verse text and the four bytes "</p>". Every matching verse goes
// onto one result page, FindResult.htm, with the found text in red; FindStart.htm sums up.
// Both pages are written into the translation's folder. The scan works on the raw 1251 bytes.
namespace BibleSearch {

struct Options {
    bool matchCase = false;
    bool wholeWord = false;
};

struct IndexLine {
    QByteArrayView link;  // up to and including the first "</a>"; the whole line without one
    QByteArrayView verse; // the rest without its last four bytes; the whole line without "</a>"
};
IndexLine split(QByteArrayView line);

// Appends the verse with every accepted occurrence marked red and bold; returns how many were
// accepted. The scan starts at the verse's second byte. Whole word: the byte after must be a
// blank, one of . , ! : ; ? " ] (the end of the verse does not count) and the byte before a
// blank, '"' or '['. After a rejected occurrence the scan goes on at its second byte after it,
// after an accepted one at the third.
int highlight(QByteArrayView verse, const ByteFinder& finder, bool wholeWord, QByteArray& out);

// The counter's text: the total and two blanks.
QString counterText(qint64 total);

// Searches the index of the translation folder (an absent index finds nothing) and writes
// FindResult.htm and FindStart.htm there. Returns the number of accepted occurrences. Throws
// IoError when the index cannot be read or a page cannot be written.
qint64 run(const QString& translationFolder, const QString& text, const Options& options);

} // namespace BibleSearch

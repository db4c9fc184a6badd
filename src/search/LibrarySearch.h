#pragma once

#include "LibraryIndex.h"
#include "LibraryText.h"

#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <unordered_set>

// The search of the whole library through its index: words match in all their forms with
// letter case ignored, text in double quotes matches as an exact phrase; every part must be
// found. The results are pages in the look of the section search: FindStart.htm, result pages
// "FindResult N.htm" of at most 100 books, best first, and "FindBook N.htm", the highlighted
// copy of the book of entry N, written when its link is followed.
class LibrarySearch {
public:
    // Runs the query on the index of the library (nothing is found without an index).
    LibrarySearch(const QString& programFolder, const QString& text);
    ~LibrarySearch();

    int found() const;   // books found
    int indexed() const; // books the index holds
    int pages() const;   // result pages
    // What the index stores of the book of entry `rank` (from 0).
    LibraryIndex::Stored hit(int rank) const;

    // Writes FindStart.htm; `building` adds how many books the index holds so far.
    // Throws IoError.
    void writeStart(const QString& resultsFolder, bool building) const;
    // Writes result page n (from 1) with a snippet per book. Throws IoError.
    void writePage(const QString& resultsFolder, int n) const;
    // Writes the pages from `first` on, stopping early when stop is set; opens the index anew,
    // so it may run on another thread than the rest. Throws IoError.
    void writePagesFrom(const QString& resultsFolder, int first,
                        const std::atomic<bool>& stop) const;
    // Writes the highlighted copy of the book of entry `rank`; false when there is no such
    // entry or its book cannot be read. Throws IoError when the copy cannot be written.
    bool writeCopy(const QString& resultsFolder, int rank) const;

    // "FindBook N.htm" for entry rank (N = rank + 1).
    static QString copyName(int rank);
    // The entry a copy's address names (a path or file address, a fragment allowed), or -1.
    static int copyRank(const QString& address);

    // Which words of a page the query matches (indexes into words), in order.
    QList<qsizetype> matches(const QList<LibraryText::Word>& words) const;
    // The snippet of a page around its first match, as 1251 HTML; empty without a match.
    // toEnd tells whether the page was read to its end (the snippet may want more of it).
    QByteArray snippet(QByteArrayView page, bool* toEnd = nullptr) const;

private:
    struct State;
    std::unique_ptr<State> d;
};

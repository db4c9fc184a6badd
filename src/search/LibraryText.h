#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <string>

// The readable text of a book page for the library index: the 1251 bytes decoded, tags removed
// (an inline tag without a blank, so a word split by <b> stays whole; any other tag gives a
// blank), comments, scripts, styles and the title dropped, character references decoded.
namespace LibraryText {

// One word of a page: the bytes it spans in the page (tags inside it included) and its normal
// form (lower case, "ё" written "е") in UTF-8.
struct Word {
    qsizetype start = 0; // first byte of the word in the page
    qsizetype end = 0;   // one past its last byte
    std::string form;
};

// The page's text with tags removed and references decoded.
QString extract(QByteArrayView page);

// Calls f(const Word&) for every word of the page in order, until f returns false: a run of
// letters and digits of the text extract() gives. The Word is reused between calls.
void forEachWord(QByteArrayView page, const std::function<bool(const Word&)>& f);

// Every word of the page.
QList<Word> words(QByteArrayView page);

// The normal form of a word of typed text: lower case, "ё" written "е", UTF-8.
std::string normalForm(QStringView word);

// The words of typed text (letters and digits runs), in normal form.
QList<std::string> textWords(QStringView text);

} // namespace LibraryText

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What a book file must contain to be listed: the title is the text between "<title>" and
// "</title>" on the last line that holds "<title>" (tags in lower case exactly); the author is
// the text between "<!--" and the first "-->" behind it on the first line that holds "<!--".
// Lines end at CR or LF. Both are taken as they stand (no trimming, no reference decoding).
namespace BookFile {

struct Info {
    QString title;
    QString author;
};

// Searches the raw 1251 bytes; only the two results are decoded.
Info read(QByteArrayView fileBytes);
inline Info read(const QByteArray& fileBytes) {
    return read(QByteArrayView(fileBytes));
}

// The byte ranges of the two results (offset, length); length -1 when there is none.
struct Spans {
    qsizetype titleStart = 0, titleLength = -1;
    qsizetype authorStart = 0, authorLength = -1;
};
Spans find(QByteArrayView fileBytes);

} // namespace BookFile

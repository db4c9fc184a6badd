#pragma once

#include "BookRow.h"
#include "Cp1251.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable failure messages for Qt strings and table rows.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"' << b.toStdString() << '"';
}
inline void PrintTo(const BookRow& r, std::ostream* os) {
    *os << "{" << r.caption.toStdString() << " | " << r.author.toStdString() << " | "
        << r.path.toStdString() << " | " << r.folder.toStdString() << " | " << r.picture << "}";
}

// Text as the 1251 bytes a file holds.
inline QByteArray cp(const QString& text) {
    return Cp1251::encode(text);
}
// Lines joined with CR LF, encoded as 1251.
inline QByteArray crlf(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += cp(l) + "\r\n";
    return out;
}

inline BookRow bookRow(const QString& caption, const QString& author, const QString& path,
                       int picture = 0) {
    BookRow r;
    r.caption = caption;
    r.author = author;
    r.path = path;
    r.picture = picture;
    return r;
}

#pragma once

#include "Cp1251.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// Failure messages show 1251 bytes and Qt strings as readable text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"' << Cp1251::decode(b).toStdString() << '"';
}

inline QByteArray cp(const QString& text) {
    return Cp1251::encode(text);
}

// Lines joined with CR LF after each.
inline QString crlf(const QStringList& lines) {
    QString out;
    for (const QString& l : lines)
        out += l + QStringLiteral("\r\n");
    return out;
}

// The highlighted form of one accepted occurrence.
inline QString mark(qint64 anchor, const QString& text) {
    return QStringLiteral("<a name=\"Lp") + QString::number(anchor) +
           QStringLiteral("\"><font color=\"#FF0001\"><b>") + text +
           QStringLiteral("</b></font></a>");
}

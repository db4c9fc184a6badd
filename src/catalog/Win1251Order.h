#pragma once

#include "Cp1251.h"

#include <QByteArray>
#include <QString>

// The order of the main table: texts compared as byte strings of their Windows-1251 encoding,
// case distinguished. All Latin capitals come before Latin small letters, all Latin before
// Cyrillic, and Ё (0xA8) and ё (0xB8) before А (0xC0).
// Returns a negative number, 0 or a positive number.
int compareCp1251(const QString& a, const QString& b);

// The key whose plain byte order (QByteArray's operator<) is the order above.
inline QByteArray sortKeyCp1251(const QString& text) {
    return Cp1251::encode(text);
}

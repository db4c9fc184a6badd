/*
 * Compares character by character by Windows-1251 byte value. At the first character with no byte
 * in the code page, it encodes both remaining tails and compares those bytes. If one text is a
 * prefix of the other, the shorter one comes first.
 */
#include "Win1251Order.h"

#include "Cp1251.h"

int compareCp1251(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int x = Cp1251::byteOf(a.at(i));
        const int y = Cp1251::byteOf(b.at(i));
        if (x < 0 || y < 0) {
            // A character outside the code page is stored as "&#N;": compare those bytes.
            const QByteArray ka = Cp1251::encode(QStringView(a).mid(i));
            const QByteArray kb = Cp1251::encode(QStringView(b).mid(i));
            return ka < kb ? -1 : kb < ka ? 1 : 0;
        }
        if (x != y)
            return x - y;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

#include "Cp1251.h"

#include <array>

namespace {

// Unicode of bytes 0x80-0xBF; 0xC0-0xFF are U+0410-U+044F, 0x00-0x7F are ASCII.
// 0x98 has no character in the code page; it maps to the C1 control U+0098 so that it
// survives a round trip.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    std::array<unsigned char, 256> lower{};
    // Reverse map for U+0400-U+04FF and the few punctuation marks elsewhere.
    std::array<short, 0x100> cyrillic{}; // index: code - 0x400
    Tables() {
        for (int b = 0; b < 256; ++b) {
            char16_t u = b < 0x80 ? char16_t(b) : b < 0xC0 ? kHigh[b - 0x80] : char16_t(0x350 + b);
            toUnicode[b] = u;
        }
        cyrillic.fill(-1);
        for (int b = 0x80; b < 256; ++b)
            if (toUnicode[b] >= 0x400 && toUnicode[b] < 0x500)
                cyrillic[toUnicode[b] - 0x400] = short(b);
        for (int b = 0; b < 256; ++b)
            lower[b] = static_cast<unsigned char>(b);
        for (int b = 'A'; b <= 'Z'; ++b)
            lower[b] = static_cast<unsigned char>(b + 32);
        for (int b = 0xC0; b <= 0xDF; ++b)
            lower[b] = static_cast<unsigned char>(b + 32);
        // Capitals of 0x80-0xBF whose small letters are also in the code page.
        for (int b = 0x80; b < 0xC0; ++b) {
            char16_t u = toUnicode[b];
            char16_t l = 0;
            if (u >= 0x400 && u <= 0x40F)
                l = char16_t(u + 0x50);
            else if (u == 0x490)
                l = 0x491;
            if (l && cyrillic[l - 0x400] >= 0)
                lower[b] = static_cast<unsigned char>(cyrillic[l - 0x400]);
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

} // namespace

namespace Cp1251 {

QChar charOf(unsigned char b) {
    return QChar(tables().toUnicode[b]);
}

int byteOf(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u;
    if (u >= 0x400 && u < 0x500)
        return tables().cyrillic[u - 0x400];
    for (int i = 0; i < 64; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

QString decode(QByteArrayView bytes) {
    const auto& t = tables().toUnicode;
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        d[i] = QChar(t[s[i]]);
    return out;
}

QByteArray encode(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const QChar c = text[i];
        const int b = byteOf(c);
        if (b >= 0) {
            out.append(char(b));
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            ++i;
        }
        out.append("&#").append(QByteArray::number(quint32(code))).append(';');
    }
    return out;
}

const unsigned char* lowerTable() {
    return tables().lower.data();
}

QByteArray toLower(QByteArrayView bytes) {
    QByteArray out(bytes.size(), Qt::Uninitialized);
    const unsigned char* t = lowerTable();
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    char* d = out.data();
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        d[i] = char(t[s[i]]);
    return out;
}

QString toLower(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    QChar* d = out.data();
    const unsigned char* t = lowerTable();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const int b = byteOf(text[i]);
        d[i] = b >= 0 ? charOf(t[b]) : text[i].toLower();
    }
    return out;
}

} // namespace Cp1251

/*
 * Converts between Windows-1251 bytes and UTF-16 through tables built on first use. The tables are
 * a byte-to-char array, four reverse arrays indexed by Unicode page and low byte, and a byte
 * lower-case map. decodeTo and encodeTo work on caller-owned buffers, with SSE2 blocks for runs
 * that are all ASCII or 0xC0-0xFF and a table loop elsewhere. encodeAppend repeats encodeTo and
 * writes "&#N;" for each char it stops at, so encode never fails.
 */
#include "Cp1251.h"

#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The pages of Unicode that hold the code page's characters above ASCII.
int pageOf(char16_t u) {
    // Only pages 0x00, 0x04, 0x20 and 0x21 get a slot. The constructor indexes reverse with the
    // result directly, so every char in toUnicode must fall on one of them.
    switch (u >> 8) {
    case 0x00:
        return 0;
    case 0x04:
        return 1;
    case 0x20:
        return 2;
    case 0x21:
        return 3;
    default:
        return -1;
    }
}

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    std::array<unsigned char, 256> lower{};
    // The byte of each character of those pages, -1 where the code page has none.
    std::array<std::array<short, 256>, 4> reverse{};
    Tables() {
        for (int b = 0; b < 256; ++b) {
            // Bytes 0xC0-0xFF form one contiguous run: 0xC0 + 0x350 = U+0410 and 0xFF + 0x350 =
            // U+044F.
            char16_t u = b < 0x80 ? char16_t(b) : b < 0xC0 ? kHigh[b - 0x80] : char16_t(0x350 + b);
            toUnicode[b] = u;
        }
        for (auto& page : reverse)
            page.fill(-1);
        for (int b = 0; b < 256; ++b)
            reverse[pageOf(toUnicode[b])][toUnicode[b] & 0xFF] = short(b);
        for (int b = 0; b < 256; ++b)
            lower[b] = static_cast<unsigned char>(b);
        for (int b = 'A'; b <= 'Z'; ++b)
            lower[b] = static_cast<unsigned char>(b + 32);
        // 0xC0-0xDF are the capitals of that run, and adding 32 gives the small letter, e.g. 0xC0
        // to 0xE0 (U+0410 to U+0430).
        for (int b = 0xC0; b <= 0xDF; ++b)
            lower[b] = static_cast<unsigned char>(b + 32);
        // Capitals of 0x80-0xBF whose small letters are also in the code page.
        for (int b = 0x80; b < 0xC0; ++b) {
            char16_t u = toUnicode[b];
            char16_t l = 0;
            // In U+0400-U+040F the small letter is 0x50 above (U+0401 to U+0451). The lower map is
            // changed only when that small letter has a byte, read back from reverse page 1.
            if (u >= 0x400 && u <= 0x40F)
                l = char16_t(u + 0x50);
            else if (u == 0x490)
                l = 0x491;
            if (l && reverse[1][l & 0xFF] >= 0)
                lower[b] = static_cast<unsigned char>(reverse[1][l & 0xFF]);
        }
    }
};

const Tables& tables() {
    // Built on the first call; the static is initialized once even with concurrent callers, and
    // later calls share it.
    static const Tables t;
    return t;
}

int byteIn(const Tables& t, char16_t u) {
    // ASCII is its own byte. Other chars go through their reverse page, giving -1 for an unlisted
    // page or for a slot left at -1.
    if (u < 0x80)
        return u;
    const int page = pageOf(u);
    return page < 0 ? -1 : t.reverse[page][u & 0xFF];
}

} // namespace

namespace Cp1251 {

QChar charOf(unsigned char b) {
    return QChar(tables().toUnicode[b]);
}

int byteOf(QChar c) {
    return byteIn(tables(), c.unicode());
}

void decodeTo(const char* bytes, qsizetype n, char16_t* out) {
    const auto& t = tables().toUnicode;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time while they are ASCII (as they are) or А-я (0xC0-0xFF, U+0410
    // on); a block with any other byte goes through the table.
    const __m128i zero = _mm_setzero_si128();
    const __m128i belowC0 = _mm_set1_epi8(char(0xBF));
    const __m128i shift = _mm_set1_epi16(0x350);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // As signed bytes, 0x80-0xBF are the ones not above 0xBF.
        if (_mm_movemask_epi8(_mm_cmpgt_epi8(v, belowC0)) != 0xFFFF) {
            for (qsizetype k = i; k < i + 16; ++k)
                out[k] = t[s[k]];
            continue;
        }
        // After the lane check, the lanes with the top bit set are only 0xC0-0xFF. Widening with
        // zero and adding 0x350 in those lanes turns 0xC0 into 0x0410 and leaves ASCII unchanged;
        // lo holds bytes 0-7, hi bytes 8-15.
        const __m128i cyrillic = _mm_cmplt_epi8(v, zero);
        const __m128i lo =
            _mm_add_epi16(_mm_unpacklo_epi8(v, zero),
                          _mm_and_si128(_mm_unpacklo_epi8(cyrillic, cyrillic), shift));
        const __m128i hi =
            _mm_add_epi16(_mm_unpackhi_epi8(v, zero),
                          _mm_and_si128(_mm_unpackhi_epi8(cyrillic, cyrillic), shift));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), hi);
    }
#endif
    for (; i < n; ++i)
        out[i] = t[s[i]];
}

qsizetype encodeTo(const char16_t* text, qsizetype n, char* out) {
    const Tables& t = tables();
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen chars at a time while each is ASCII or А-я; other blocks char by char.
    const __m128i zero = _mm_setzero_si128();
    const __m128i notAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i notCyrillic = _mm_set1_epi16(short(0xFFC0));
    const __m128i base = _mm_set1_epi16(0x410);
    const __m128i shift = _mm_set1_epi16(0x350);
    const auto cyrillicOf = [&](__m128i v) {
        // A lane is in U+0410-U+044F when v-0x410 has no bits above the low six. Chars below
        // U+0410 wrap to large values and fail.
        return _mm_cmpeq_epi16(_mm_and_si128(_mm_sub_epi16(v, base), notCyrillic), zero);
    };
    while (i + 16 <= n) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 8));
        const __m128i cyrA = cyrillicOf(a);
        const __m128i cyrB = cyrillicOf(b);
        const __m128i ok =
            _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(a, notAscii), zero), cyrA),
                          _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(b, notAscii), zero), cyrB));
        // One lane outside both ranges sends the whole block through byteIn, which stops at the
        // first char with no byte and returns its index.
        if (_mm_movemask_epi8(ok) != 0xFFFF) {
            for (const qsizetype end = i + 16; i < end; ++i) {
                const int c = byteIn(t, text[i]);
                if (c < 0)
                    return i;
                out[i] = char(c);
            }
            continue;
        }
        // Subtracting 0x350 maps U+0410 back to 0xC0. Every lane is then at most 0xFF, so the
        // saturating pack loses nothing.
        const __m128i lo = _mm_sub_epi16(a, _mm_and_si128(cyrA, shift));
        const __m128i hi = _mm_sub_epi16(b, _mm_and_si128(cyrB, shift));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
        i += 16;
    }
#endif
    for (; i < n; ++i) {
        const int c = byteIn(t, text[i]);
        if (c < 0)
            return i;
        out[i] = char(c);
    }
    return n;
}

QString decode(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    decodeTo(bytes.data(), bytes.size(), reinterpret_cast<char16_t*>(out.data()));
    return out;
}

void encodeAppend(QStringView text, QByteArray& out) {
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    qsizetype at = out.size();
    out.resize(at + n);
    for (qsizetype i = 0;;) {
        // out.data() is read again on each pass because the resize for a reference may move the
        // buffer.
        const qsizetype done = encodeTo(s + i, n - i, out.data() + at);
        at += done;
        i += done;
        if (i == n)
            break;
        // A valid surrogate pair becomes one reference, e.g. U+1F600 gives "&#128512;". A lone
        // surrogate is written with its own code.
        char32_t code = s[i++];
        if (QChar::isHighSurrogate(code) && i < n && QChar::isLowSurrogate(s[i]))
            code = QChar::surrogateToUcs4(char16_t(code), s[i++]);
        const QByteArray ref = "&#" + QByteArray::number(quint32(code)) + ';';
        // Room for the reference plus one byte per char still left, which is the most encodeTo can
        // write.
        out.resize(at + ref.size() + (n - i));
        std::memcpy(out.data() + at, ref.constData(), size_t(ref.size()));
        at += ref.size();
    }
    out.truncate(at);
}

QByteArray encode(QStringView text) {
    QByteArray out;
    encodeAppend(text, out);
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
        // Chars with a 1251 byte go through the byte map, so they lower the same way as the byte
        // overload; others use Qt's Unicode rule.
        d[i] = b >= 0 ? charOf(t[b]) : text[i].toLower();
    }
    return out;
}

} // namespace Cp1251

#include "ByteFinder.h"

#include "Cp1251.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Both byte values whose lower case is b (b itself and its capital, if it has one).
void variantsOf(unsigned char b, unsigned char out[2]) {
    const unsigned char* t = Cp1251::lowerTable();
    out[0] = out[1] = b;
    for (int c = 0; c < 256; ++c)
        if (c != b && t[c] == b)
            out[1] = static_cast<unsigned char>(c);
}

// The common scan: position i qualifies when h[i] is a0 or a1 and h[i + off] is b0 or b1 and
// check(i) holds. Returns the first such i in [from, n - off), or -1.
template <typename Check>
qsizetype scanPairs(const unsigned char* h, qsizetype n, qsizetype from, qsizetype off,
                    unsigned char a0, unsigned char a1, unsigned char b0, unsigned char b1,
                    const Check& check) {
    qsizetype i = from;
    const qsizetype end = n - off; // one past the last start position
    if (i >= end)
        return -1;
#if defined(__SSE2__)
    const __m128i va0 = _mm_set1_epi8(char(a0)), va1 = _mm_set1_epi8(char(a1));
    const __m128i vb0 = _mm_set1_epi8(char(b0)), vb1 = _mm_set1_epi8(char(b1));
    for (; i + 16 <= end; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + off));
        const __m128i mx = _mm_or_si128(_mm_cmpeq_epi8(x, va0), _mm_cmpeq_epi8(x, va1));
        const __m128i my = _mm_or_si128(_mm_cmpeq_epi8(y, vb0), _mm_cmpeq_epi8(y, vb1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(mx, my)));
        while (mask) {
            const qsizetype p = i + __builtin_ctz(mask);
            if (check(p))
                return p;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < end; ++i) {
        const unsigned char x = h[i], y = h[i + off];
        if ((x == a0 || x == a1) && (y == b0 || y == b1) && check(i))
            return i;
    }
    return -1;
}

} // namespace

ByteFinder::ByteFinder(QByteArrayView needle, bool matchCase)
    : needle_(matchCase ? needle.toByteArray() : Cp1251::toLower(needle)), matchCase_(matchCase) {
    if (needle_.isEmpty())
        return;
    const auto f = static_cast<unsigned char>(needle_.front());
    const auto l = static_cast<unsigned char>(needle_.back());
    if (matchCase_) {
        first_[0] = first_[1] = f;
        last_[0] = last_[1] = l;
    } else {
        variantsOf(f, first_);
        variantsOf(l, last_);
    }
}

bool ByteFinder::matchesAt(const unsigned char* p) const {
    const qsizetype len = needle_.size();
    if (len <= 2)
        return true;
    const auto* n = reinterpret_cast<const unsigned char*>(needle_.constData());
    if (matchCase_)
        return std::memcmp(p + 1, n + 1, size_t(len - 2)) == 0;
    const unsigned char* t = Cp1251::lowerTable();
    for (qsizetype j = 1; j < len - 1; ++j)
        if (t[p[j]] != n[j])
            return false;
    return true;
}

qsizetype ByteFinder::find(const char* hay, qsizetype n, qsizetype from) const {
    const qsizetype len = needle_.size();
    if (len == 0 || from < 0)
        return -1;
    const auto* h = reinterpret_cast<const unsigned char*>(hay);
    return scanPairs(h, n, from, len - 1, first_[0], first_[1], last_[0], last_[1],
                     [&](qsizetype p) { return matchesAt(h + p); });
}

qsizetype findLineBreak(const char* hay, qsizetype n, qsizetype from) {
    if (from < 0)
        return -1;
    return scanPairs(reinterpret_cast<const unsigned char*>(hay), n, from, 0, '\r', '\n', '\r',
                     '\n', [](qsizetype) { return true; });
}

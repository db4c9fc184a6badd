#include "ByteFinder.h"

#include "Cp1251.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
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

// How often a byte occurs in Russian book pages, roughly (per mille, lower-case letters; a
// capital counts with its small letter). The scan keys on the two rarest bytes of the string.
int frequencyOf(unsigned char b) {
    // clang-format off
    static const int kRussian[32] = {
        // а   б   в   г   д   е   ж   з   и   й   к   л   м   н   о    п
           80, 16, 45, 17, 30, 85, 9,  16, 74, 12, 35, 44, 32, 67, 110, 28,
        // р   с   т   у   ф   х   ц   ч   ш   щ   ъ   ы   ь   э   ю    я
           47, 55, 63, 26, 3,  10, 5,  14, 7,  4,  1,  19, 17, 3,  6,   20};
    // clang-format on
    b = Cp1251::toLower(b);
    if (b >= 0xE0)
        return kRussian[b - 0xE0];
    if (b == ' ')
        return 150;
    if (b == '<' || b == '>' || b == '/' || b == '"' || b == '=' || b == '.' || b == ',')
        return 20;
    if (b >= 'a' && b <= 'z')
        return 15;
    return 5;
}

// The common scan: start position i qualifies when h[i + off1] is a0 or a1, h[i + off2] is b0
// or b1 and check(i) holds. Returns the first such i in [from, end), or -1.
struct ScanKeys {
    qsizetype off1, off2;
    unsigned char a0, a1, b0, b1;
};

template <typename Check>
qsizetype scanTail(const unsigned char* h, qsizetype i, qsizetype end, const ScanKeys& k,
                   const Check& check) {
    for (; i < end; ++i) {
        const unsigned char x = h[i + k.off1], y = h[i + k.off2];
        if ((x == k.a0 || x == k.a1) && (y == k.b0 || y == k.b1) && check(i))
            return i;
    }
    return -1;
}

#if defined(__x86_64__) || defined(__i386__)
template <typename Check>
__attribute__((target("avx2"))) qsizetype scanAvx2(const unsigned char* h, qsizetype from,
                                                   qsizetype end, const ScanKeys& k,
                                                   const Check& check) {
    qsizetype i = from;
    const __m256i va0 = _mm256_set1_epi8(char(k.a0)), va1 = _mm256_set1_epi8(char(k.a1));
    const __m256i vb0 = _mm256_set1_epi8(char(k.b0)), vb1 = _mm256_set1_epi8(char(k.b1));
    for (; i + 32 <= end; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + k.off1));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + k.off2));
        const __m256i mx = _mm256_or_si256(_mm256_cmpeq_epi8(x, va0), _mm256_cmpeq_epi8(x, va1));
        const __m256i my = _mm256_or_si256(_mm256_cmpeq_epi8(y, vb0), _mm256_cmpeq_epi8(y, vb1));
        unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_and_si256(mx, my)));
        while (mask) {
            const qsizetype p = i + __builtin_ctz(mask);
            if (check(p))
                return p;
            mask &= mask - 1;
        }
    }
    return scanTail(h, i, end, k, check);
}

bool avx2Allowed = true;

bool hasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes && avx2Allowed;
}
#endif

template <typename Check>
qsizetype scanPairs(const unsigned char* h, qsizetype from, qsizetype end, const ScanKeys& k,
                    const Check& check) {
    if (from >= end)
        return -1;
#if defined(__x86_64__) || defined(__i386__)
    if (hasAvx2())
        return scanAvx2(h, from, end, k, check);
#endif
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i va0 = _mm_set1_epi8(char(k.a0)), va1 = _mm_set1_epi8(char(k.a1));
    const __m128i vb0 = _mm_set1_epi8(char(k.b0)), vb1 = _mm_set1_epi8(char(k.b1));
    for (; i + 16 <= end; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + k.off1));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + k.off2));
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
    return scanTail(h, i, end, k, check);
}

} // namespace

ByteFinder::ByteFinder(QByteArrayView needle, bool matchCase)
    : needle_(matchCase ? needle.toByteArray() : Cp1251::toLower(needle)), matchCase_(matchCase) {
    const qsizetype len = needle_.size();
    if (len == 0)
        return;
    const auto* n = reinterpret_cast<const unsigned char*>(needle_.constData());
    // The rarest byte, then the rarest at another place (the same place for one byte).
    for (qsizetype i = 1; i < len; ++i)
        if (frequencyOf(n[i]) < frequencyOf(n[off1_]))
            off1_ = i;
    off2_ = off1_ == 0 ? len - 1 : 0;
    for (qsizetype i = 0; i < len; ++i)
        if (i != off1_ && frequencyOf(n[i]) < frequencyOf(n[off2_]))
            off2_ = i;
    if (matchCase_) {
        key1_[0] = key1_[1] = n[off1_];
        key2_[0] = key2_[1] = n[off2_];
    } else {
        variantsOf(n[off1_], key1_);
        variantsOf(n[off2_], key2_);
    }
}

bool ByteFinder::matchesAt(const unsigned char* p) const {
    const qsizetype len = needle_.size();
    const auto* n = reinterpret_cast<const unsigned char*>(needle_.constData());
    if (matchCase_)
        return std::memcmp(p, n, size_t(len)) == 0;
    const unsigned char* t = Cp1251::lowerTable();
    for (qsizetype j = 0; j < len; ++j)
        if (t[p[j]] != n[j])
            return false;
    return true;
}

qsizetype ByteFinder::find(const char* hay, qsizetype n, qsizetype from) const {
    const qsizetype len = needle_.size();
    if (len == 0 || from < 0)
        return -1;
    const auto* h = reinterpret_cast<const unsigned char*>(hay);
    const ScanKeys keys{off1_, off2_, key1_[0], key1_[1], key2_[0], key2_[1]};
    return scanPairs(h, from, n - len + 1, keys, [&](qsizetype p) { return matchesAt(h + p); });
}

qsizetype findLineBreak(const char* hay, qsizetype n, qsizetype from) {
    if (from < 0)
        return -1;
    const ScanKeys keys{0, 0, '\r', '\n', '\r', '\n'};
    return scanPairs(reinterpret_cast<const unsigned char*>(hay), from, n, keys,
                     [](qsizetype) { return true; });
}

namespace {

// Scalar rest of the scan below, from i.
bool layoutTail(const unsigned char* p, qsizetype i, qsizetype n, QList<qsizetype>* starts) {
    bool clean = true;
    for (; i < n; ++i) {
        const bool lfNext = i + 1 < n && p[i + 1] == '\n';
        if ((p[i] == '\r') != lfNext)
            clean = false;
        if (starts && p[i] == '<' && i + 1 < n && p[i + 1] == '!')
            starts->append(i);
    }
    return clean;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) bool layoutAvx2(const unsigned char* p, qsizetype n,
                                                QList<qsizetype>* starts) {
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
    const __m256i lt = _mm256_set1_epi8('<'), bang = _mm256_set1_epi8('!');
    __m256i bad = _mm256_setzero_si256();
    qsizetype i = 0;
    for (; i + 33 <= n; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
        bad = _mm256_or_si256(bad,
                              _mm256_xor_si256(_mm256_cmpeq_epi8(x, cr), _mm256_cmpeq_epi8(y, lf)));
        if (starts) {
            unsigned m = unsigned(_mm256_movemask_epi8(
                _mm256_and_si256(_mm256_cmpeq_epi8(x, lt), _mm256_cmpeq_epi8(y, bang))));
            for (; m; m &= m - 1)
                starts->append(i + __builtin_ctz(m));
        }
    }
    const bool tailClean = layoutTail(p, i, n, starts);
    return _mm256_testz_si256(bad, bad) && tailClean;
}
#endif

} // namespace

bool scanLineBreaks(const char* bytes, qsizetype n, QList<qsizetype>* commentStarts) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    // Each position i checks "CR at i" against "LF at i + 1", which covers every LF but one at
    // the very start.
    const bool lfFirst = n > 0 && p[0] == '\n';
#if defined(__x86_64__) || defined(__i386__)
    if (hasAvx2())
        return layoutAvx2(p, n, commentStarts) && !lfFirst;
#endif
    qsizetype i = 0;
    bool clean = true;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const __m128i lt = _mm_set1_epi8('<'), bang = _mm_set1_epi8('!');
    __m128i bad = _mm_setzero_si128();
    for (; i + 17 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        bad = _mm_or_si128(bad, _mm_xor_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(y, lf)));
        if (commentStarts) {
            unsigned m = unsigned(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, lt), _mm_cmpeq_epi8(y, bang))));
            for (; m; m &= m - 1)
                commentStarts->append(i + __builtin_ctz(m));
        }
    }
    clean = _mm_movemask_epi8(bad) == 0;
#endif
    const bool tailClean = layoutTail(p, i, n, commentStarts);
    return clean && tailClean && !lfFirst;
}

void ByteScanUseAvx2(bool allowed) {
#if defined(__x86_64__) || defined(__i386__)
    avx2Allowed = allowed;
#else
    (void)allowed;
#endif
}

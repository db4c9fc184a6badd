/*
 * Finds a fixed byte string in 1251 text and checks a text's line breaks, using the widest vector
 * unit available that widthAllowed permits: AVX-512BW, then AVX2, then SSE2, else single bytes.
 * The ByteFinder constructor keeps the needle, lowered when case is ignored, and picks three key
 * places with the bytes each may hold. find hands them to scanKeys, which rules out whole blocks
 * of start positions at once and runs the full compare only where all keys fit. Each vector loop
 * leaves the last partial block to a scalar tail with the same rule.
 */
#include "ByteFinder.h"

#include "Cp1251.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Both byte values whose lower case is b (b itself and its capital, if it has one).
void variantsOf(unsigned char b, unsigned char& v0, unsigned char& v1) {
    // v1 ends as the last byte other than b that the table lowers to b; when none does, v0 and v1
    // both stay b. Example: if the table lowers 'A' to 'a', b = 'a' gives v0 'a' and v1 'A'.
    const unsigned char* t = Cp1251::lowerTable();
    v0 = v1 = b;
    for (int c = 0; c < 256; ++c)
        if (c != b && t[c] == b)
            v1 = static_cast<unsigned char>(c);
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
    // Table entries run from 0xE0 up. The blank, at 150, outweighs every other byte, so a blank
    // becomes the first key only in a needle made of blanks.
    if (b >= 0xE0)
        return kRussian[b - 0xE0];
    if (b == ' ')
        return 150;
    if (b == '<' || b == '>' || b == '/' || b == '"' || b == '=' || b == '.' || b == ',')
        return 20;
    if (b >= 'a' && b <= 'z')
        return 15;
    // Any other byte, digits included, weighs 5, less than most letters in the table.
    return 5;
}

// The common scan over start positions i in [from, end): i qualifies when, for each of the N
// keys, h[i + off] is one of the key's two values, and check(i) holds. Returns the first such
// i, or -1.
struct Key {
    // off is added to each start position to find the byte to test; v0 and v1 are the two values
    // accepted there.
    qsizetype off;
    unsigned char v0, v1;
};

template <int N, typename Check>
qsizetype scanTail(const unsigned char* h, qsizetype i, qsizetype end, const Key* keys,
                   const Check& check) {
    for (; i < end; ++i) {
        bool ok = true;
        for (int k = 0; k < N && ok; ++k) {
            const unsigned char x = h[i + keys[k].off];
            ok = x == keys[k].v0 || x == keys[k].v1;
        }
        if (ok && check(i))
            return i;
    }
    return -1;
}

#if defined(__x86_64__) || defined(__i386__)
// Lanes of a 32-byte block at h where the byte is v0 or v1.
__attribute__((target("avx2"))) inline __m256i lanesAvx2(const unsigned char* h, __m256i v0,
                                                         __m256i v1) {
    // Compare-equal sets a matching lane to all ones, so OR-ing the two compares marks lanes equal
    // to either value.
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h));
    return _mm256_or_si256(_mm256_cmpeq_epi8(x, v0), _mm256_cmpeq_epi8(x, v1));
}

template <int N, typename Check>
__attribute__((target("avx2"))) qsizetype scanAvx2(const unsigned char* h, qsizetype from,
                                                   qsizetype end, const Key* keys,
                                                   const Check& check) {
    static_assert(N == 1 || N == 3);
    qsizetype i = from;
    const qsizetype o0 = keys[0].off;
    const __m256i a0 = _mm256_set1_epi8(char(keys[0].v0)), a1 = _mm256_set1_epi8(char(keys[0].v1));
    qsizetype o1 = 0, o2 = 0;
    __m256i b0{}, b1{}, c0{}, c1{};
    if constexpr (N == 3) {
        o1 = keys[1].off;
        o2 = keys[2].off;
        b0 = _mm256_set1_epi8(char(keys[1].v0));
        b1 = _mm256_set1_epi8(char(keys[1].v1));
        c0 = _mm256_set1_epi8(char(keys[2].v0));
        c1 = _mm256_set1_epi8(char(keys[2].v1));
    }
    // A block runs while i + 32 <= end. Because find passes end = n − len + 1 and each key offset
    // is below len, the farthest load, at i + off + 31, stays below n.
    for (; i + 32 <= end; i += 32) {
        __m256i all = lanesAvx2(h + i + o0, a0, a1);
        if constexpr (N == 3)
            all = _mm256_and_si256(all, _mm256_and_si256(lanesAvx2(h + i + o1, b0, b1),
                                                         lanesAvx2(h + i + o2, c0, c1)));
        // Each set bit of the mask is a start where all keys fit, tried lowest first; mask &= mask
        // − 1 clears it. Example: mask 0b1010 tries i + 1, then i + 3.
        for (unsigned mask = unsigned(_mm256_movemask_epi8(all)); mask; mask &= mask - 1) {
            const qsizetype p = i + __builtin_ctz(mask);
            if (check(p))
                return p;
        }
    }
    return scanTail<N>(h, i, end, keys, check);
}

template <int N, typename Check>
__attribute__((target("avx512bw"))) qsizetype scanAvx512(const unsigned char* h, qsizetype from,
                                                         qsizetype end, const Key* keys,
                                                         const Check& check) {
    static_assert(N == 1 || N == 3);
    auto lanes = [h](qsizetype at, __m512i v0, __m512i v1) __attribute__((target("avx512bw"))) {
        const __m512i x = _mm512_loadu_si512(h + at);
        return _mm512_cmpeq_epi8_mask(x, v0) | _mm512_cmpeq_epi8_mask(x, v1);
    };
    qsizetype i = from;
    const qsizetype o0 = keys[0].off;
    const __m512i a0 = _mm512_set1_epi8(char(keys[0].v0)), a1 = _mm512_set1_epi8(char(keys[0].v1));
    qsizetype o1 = 0, o2 = 0;
    __m512i b0{}, b1{}, c0{}, c1{};
    if constexpr (N == 3) {
        o1 = keys[1].off;
        o2 = keys[2].off;
        b0 = _mm512_set1_epi8(char(keys[1].v0));
        b1 = _mm512_set1_epi8(char(keys[1].v1));
        c0 = _mm512_set1_epi8(char(keys[2].v0));
        c1 = _mm512_set1_epi8(char(keys[2].v1));
    }
    for (; i + 64 <= end; i += 64) {
        __mmask64 all = lanes(i + o0, a0, a1);
        if constexpr (N == 3)
            all &= lanes(i + o1, b0, b1) & lanes(i + o2, c0, c1);
        for (quint64 mask = all; mask; mask &= mask - 1) {
            const qsizetype p = i + __builtin_ctzll(mask);
            if (check(p))
                return p;
        }
    }
    return scanTail<N>(h, i, end, keys, check);
}

// The widest vectors the scans may use: 512, 256 or 128 bits (tests lower it).
int widthAllowed = 512;

bool hasAvx512() {
    // The processor is asked once, on the first call, but widthAllowed is read on every call, so a
    // changed limit applies to the next scan.
    static const bool yes = __builtin_cpu_supports("avx512bw");
    return yes && widthAllowed >= 512;
}

bool hasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes && widthAllowed >= 256;
}
#endif

template <int N, typename Check>
qsizetype scanKeys(const unsigned char* h, qsizetype from, qsizetype end, const Key* keys,
                   const Check& check) {
    // When the needle is longer than the haystack, end is at most 0 and so not above from, and the
    // scan returns -1 before any load.
    if (from >= end)
        return -1;
#if defined(__x86_64__) || defined(__i386__)
    if (hasAvx512())
        return scanAvx512<N>(h, from, end, keys, check);
    if (hasAvx2())
        return scanAvx2<N>(h, from, end, keys, check);
#endif
    qsizetype i = from;
#if defined(__SSE2__)
    static_assert(N == 1 || N == 3);
    auto lanes = [h](qsizetype at, __m128i v0, __m128i v1) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at));
        return _mm_or_si128(_mm_cmpeq_epi8(x, v0), _mm_cmpeq_epi8(x, v1));
    };
    const qsizetype o0 = keys[0].off;
    const __m128i a0 = _mm_set1_epi8(char(keys[0].v0)), a1 = _mm_set1_epi8(char(keys[0].v1));
    qsizetype o1 = 0, o2 = 0;
    __m128i b0{}, b1{}, c0{}, c1{};
    if constexpr (N == 3) {
        o1 = keys[1].off;
        o2 = keys[2].off;
        b0 = _mm_set1_epi8(char(keys[1].v0));
        b1 = _mm_set1_epi8(char(keys[1].v1));
        c0 = _mm_set1_epi8(char(keys[2].v0));
        c1 = _mm_set1_epi8(char(keys[2].v1));
    }
    // Same scheme in 16-byte blocks; without SSE2, i is still from and scanTail walks the whole
    // range.
    for (; i + 16 <= end; i += 16) {
        __m128i all = lanes(i + o0, a0, a1);
        if constexpr (N == 3)
            all = _mm_and_si128(all, _mm_and_si128(lanes(i + o1, b0, b1), lanes(i + o2, c0, c1)));
        for (unsigned mask = unsigned(_mm_movemask_epi8(all)); mask; mask &= mask - 1) {
            const qsizetype p = i + __builtin_ctz(mask);
            if (check(p))
                return p;
        }
    }
#endif
    return scanTail<N>(h, i, end, keys, check);
}

} // namespace

ByteFinder::ByteFinder(QByteArrayView needle, bool matchCase)
    : needle_(matchCase ? needle.toByteArray() : Cp1251::toLower(needle)), matchCase_(matchCase) {
    // Only the needle is lowered; the haystack stays raw, and matchesAt lowers each byte it tests
    // through the table.
    const qsizetype len = needle_.size();
    if (len == 0)
        return;
    const auto* n = reinterpret_cast<const unsigned char*>(needle_.constData());
    // Keys: the rarest byte, the rarest at another place, and whichever end of the string lies
    // farther from both (letters next to each other go together in words: "мир" in "смирение"
    // matches two keys often, a third key away from them rarely). Short strings repeat keys.
    qsizetype off[3] = {0, 0, 0};
    // Ties keep the earlier place, so off[0] is the first position of lowest weight.
    for (qsizetype i = 1; i < len; ++i)
        if (frequencyOf(n[i]) < frequencyOf(n[off[0]]))
            off[0] = i;
    // This start value differs from off[0] whenever len > 1, so the loop has another place to
    // compare against; with len 1, all three keys end at position 0.
    off[1] = off[0] == 0 ? len - 1 : 0;
    for (qsizetype i = 0; i < len; ++i)
        if (i != off[0] && frequencyOf(n[i]) < frequencyOf(n[off[1]]))
            off[1] = i;
    auto distance = [&](qsizetype p) {
        return std::min(std::abs(p - off[0]), std::abs(p - off[1]));
    };
    // Example: len 6 with keys at 1 and 2 gives distance(0) = 1 and distance(5) = 3, so the third
    // key is 5; a tie takes the start.
    off[2] = distance(0) >= distance(len - 1) ? 0 : len - 1;
    for (int k = 0; k < 3; ++k) {
        keys_[k].off = off[k];
        // With case ignored, variantsOf keeps the lowered byte as v0 and sets v1 to its capital
        // where one exists.
        keys_[k].v0 = keys_[k].v1 = n[off[k]];
        if (!matchCase_)
            variantsOf(n[off[k]], keys_[k].v0, keys_[k].v1);
    }
}

namespace {

inline bool matchesAt(const unsigned char* p, const unsigned char* n, qsizetype len,
                      bool matchCase) {
    if (matchCase)
        return std::memcmp(p, n, size_t(len)) == 0;
    const unsigned char* t = Cp1251::lowerTable();
    for (qsizetype j = 0; j < len; ++j)
        if (t[p[j]] != n[j])
            return false;
    return true;
}

} // namespace

qsizetype ByteFinder::find(const char* hay, qsizetype n, qsizetype from) const {
    const qsizetype len = needle_.size();
    if (len == 0 || from < 0)
        return -1;
    const auto* h = reinterpret_cast<const unsigned char*>(hay);
    const auto* nd = reinterpret_cast<const unsigned char*>(needle_.constData());
    const bool matchCase = matchCase_;
    const Key keys[3] = {{keys_[0].off, keys_[0].v0, keys_[0].v1},
                         {keys_[1].off, keys_[1].v0, keys_[1].v1},
                         {keys_[2].off, keys_[2].v0, keys_[2].v1}};
    // The last start with room for the needle is n − len, so the exclusive end is n − len + 1.
    // Example: n 10 and len 3 try starts 0 to 7.
    return scanKeys<3>(h, from, n - len + 1, keys,
                       [&](qsizetype p) { return matchesAt(h + p, nd, len, matchCase); });
}

qsizetype findLineBreak(const char* hay, qsizetype n, qsizetype from) {
    if (from < 0)
        return -1;
    // One key at offset 0 taking CR or LF, and a check that always passes, make the key scan
    // return the first break byte.
    const Key keys[1] = {{0, '\r', '\n'}};
    return scanKeys<1>(reinterpret_cast<const unsigned char*>(hay), from, n, keys,
                       [](qsizetype) { return true; });
}

namespace {

// Scalar rest of the scan below, from i.
bool layoutTail(const unsigned char* p, qsizetype i, qsizetype n, QList<qsizetype>* starts) {
    bool clean = true;
    for (; i < n; ++i) {
        // A byte must be CR exactly when the next byte is LF; a lone CR, an LF after any other
        // byte, or a CR as the last byte clears clean.
        const bool lfNext = i + 1 < n && p[i + 1] == '\n';
        if ((p[i] == '\r') != lfNext)
            clean = false;
        if (starts && p[i] == '<' && i + 1 < n && p[i + 1] == '!')
            starts->append(i);
    }
    return clean;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx512bw"))) bool layoutAvx512(const unsigned char* p, qsizetype n,
                                                      QList<qsizetype>* starts) {
    const __m512i cr = _mm512_set1_epi8('\r'), lf = _mm512_set1_epi8('\n');
    const __m512i lt = _mm512_set1_epi8('<'), bang = _mm512_set1_epi8('!');
    quint64 bad = 0;
    qsizetype i = 0;
    // x and y overlap, with y one byte later, so a block needs i + 65 <= n to keep y's load inside
    // the buffer; for n >= 1 the last byte is always left to layoutTail.
    for (; i + 65 <= n; i += 64) {
        const __m512i x = _mm512_loadu_si512(p + i);
        const __m512i y = _mm512_loadu_si512(p + i + 1);
        // XOR marks lanes where "CR at i" and "LF at i + 1" disagree; bad gathers them over all
        // blocks, and any set bit means a broken pair.
        bad |= _mm512_cmpeq_epi8_mask(x, cr) ^ _mm512_cmpeq_epi8_mask(y, lf);
        if (starts) {
            // A lane with '<' in x and '!' in y is a comment start; blocks and bits go lowest
            // first, so the starts stay ascending.
            for (quint64 m = _mm512_cmpeq_epi8_mask(x, lt) & _mm512_cmpeq_epi8_mask(y, bang); m;
                 m &= m - 1)
                starts->append(i + __builtin_ctzll(m));
        }
    }
    const bool tailClean = layoutTail(p, i, n, starts);
    return bad == 0 && tailClean;
}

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
    // The walk runs before lfFirst is applied, so comment starts are still collected when the
    // first byte is a lone LF.
    if (hasAvx512())
        return layoutAvx512(p, n, commentStarts) && !lfFirst;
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

void ByteScanLimitWidth(int bits) {
#if defined(__x86_64__) || defined(__i386__)
    // Values between the steps act as thresholds: 300 allows AVX2 but not AVX-512. On other
    // processors the value is ignored.
    widthAllowed = bits;
#else
    (void)bits;
#endif
}

#include "Cp1251.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

QByteArray allBytes() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}

TEST(Cp1251, EveryByteRoundTrips) {
    const QString text = Cp1251::decode(allBytes());
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1251::encode(text), allBytes());
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(Cp1251::byteOf(Cp1251::charOf(static_cast<unsigned char>(b))), b) << b;
}

// Only the 256 chars of the table have a byte.
TEST(Cp1251, NoOtherCharHasAByte) {
    QList<int> byteOfChar(65536, -1);
    for (int b = 0; b < 256; ++b)
        byteOfChar[Cp1251::charOf(static_cast<unsigned char>(b)).unicode()] = b;
    for (int u = 0; u < 65536; ++u)
        ASSERT_EQ(Cp1251::byteOf(QChar(char16_t(u))), byteOfChar[u]) << "U+" << std::hex << u;
}

// Long texts go a block at a time: at every length and position, a byte or char that breaks
// a block of ASCII and А-я converts as the one-char tables say, and a char the code page
// cannot hold stops encodeTo exactly there.
TEST(Cp1251, BlockConversionAgreesWithTheTableEverywhere) {
    const unsigned char oddBytes[] = {0x00, '\n', 0x7F, 0x80, 0x98, 0xA8, 0xB8, 0xBF, 0xC0, 0xFF};
    const char16_t foreign[] = {0x0080, 0x00FF, 0x03FF, 0x0400, 0x0450, 0x04FF, 0xD800, 0xFFFF};
    for (int n = 1; n <= 40; ++n) {
        QByteArray plain;
        for (int k = 0; k < n; ++k)
            plain.append(char(k % 2 ? 0xFF - k : 'A' + k)); // А-я and ASCII
        for (int at = 0; at < n; ++at) {
            for (const unsigned char odd : oddBytes) {
                QByteArray bytes = plain;
                bytes[at] = char(odd);
                QString chars;
                for (const char b : bytes)
                    chars.append(Cp1251::charOf(static_cast<unsigned char>(b)));
                ASSERT_EQ(Cp1251::decode(bytes), chars) << n << " " << at << " " << int(odd);
                ASSERT_EQ(Cp1251::encode(chars), bytes) << n << " " << at << " " << int(odd);
            }
            const QString chars = Cp1251::decode(plain);
            for (const char16_t c : foreign) {
                QString text = chars;
                text[at] = QChar(c);
                QByteArray out(n, '?');
                ASSERT_EQ(Cp1251::encodeTo(reinterpret_cast<const char16_t*>(text.utf16()), n,
                                           out.data()),
                          at)
                    << n << " " << int(c);
                ASSERT_EQ(out.left(at), plain.left(at));
            }
        }
    }
}

TEST(Cp1251, DecodesKnownCharacters) {
    const QByteArray bytes("\xC0\xFF\xA8\xB8\x88\x96\xB9", 7);
    EXPECT_EQ(Cp1251::decode(bytes), QStringLiteral("АяЁё€–№"));
}

// Characters outside the code page become numeric references, never "?" or nothing.
TEST(Cp1251, UnencodableCharactersBecomeNumericReferences) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("a\u00E9b"), "a&#233;b"},             // é
        {QStringLiteral("\u03A9"), "&#937;"},                 // Greek Omega
        {QStringLiteral("\u4E2D\u6587"), "&#20013;&#25991;"}, // two CJK characters
        {QStringLiteral("x\U0001F600y"), "x&#128512;y"},      // outside the BMP: one reference
        {QStringLiteral("\u0416?"), "\xC6?"},                 // Ж and a real question mark
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp1251::encode(c.text), c.bytes) << c.text.toStdString();
}

TEST(Cp1251, LowerTableMapsCapitalsAndLeavesTheRest) {
    // Capitals of 0x80-0xBF and their small letters: Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Ё Є Ї І Ѕ.
    const std::pair<int, int> high[] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C},
                                        {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2},
                                        {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA},
                                        {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    int expected[256];
    for (int b = 0; b < 256; ++b)
        expected[b] = b;
    for (int b = 'A'; b <= 'Z'; ++b)
        expected[b] = b + 32;
    for (int b = 0xC0; b <= 0xDF; ++b) // А-Я
        expected[b] = b + 32;
    for (const auto& [upper, lower] : high)
        expected[upper] = lower;
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(Cp1251::toLower(static_cast<unsigned char>(b)), expected[b]) << "byte " << b;

    // The table agrees with Unicode lower-casing on every letter of the code page.
    for (int b = 0; b < 256; ++b) {
        const QChar c = Cp1251::charOf(static_cast<unsigned char>(b));
        if (c.isLetter()) {
            EXPECT_EQ(Cp1251::charOf(Cp1251::toLower(static_cast<unsigned char>(b))), c.toLower())
                << "byte " << b;
        }
    }
}

TEST(Cp1251, LowerCasesTextAndBytesAlike) {
    const QString text = QStringLiteral("ЁЛКА Ёлка ABC \u00C9\u0100");
    EXPECT_EQ(Cp1251::toLower(text), QStringLiteral("ёлка ёлка abc \u00E9\u0101"));
    const QByteArray bytes = Cp1251::encode(QStringLiteral("ЁЛКА Ёлка ABC"));
    EXPECT_EQ(Cp1251::decode(Cp1251::toLower(bytes)), QStringLiteral("ёлка ёлка abc"));
    EXPECT_EQ(Cp1251::toLower(bytes).size(), bytes.size());
}

} // namespace

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The 8-bit Windows-1251 code page, with our own table. One byte is one char, so offsets in
// decoded text equal offsets in the file. Every byte 0x00-0xFF decodes to one char and encodes
// back to the same byte; a character the code page cannot hold is written as "&#N;".
namespace Cp1251 {

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);

// The same for long texts, into memory the caller owns. decodeTo writes the n chars of n bytes.
// encodeTo writes the byte of each char while the code page holds it and returns how many it
// wrote: n, or the index of the first char that needs "&#N;" (encode does the rest). Runs of
// ASCII and of А-я go a block at a time; a table serves the other bytes.
void decodeTo(const char* bytes, qsizetype n, char16_t* out);
qsizetype encodeTo(const char16_t* text, qsizetype n, char* out);
// Appends what encode gives to out, reusing its room.
void encodeAppend(QStringView text, QByteArray& out);

// The byte of one char, or -1 when 1251 cannot hold it.
int byteOf(QChar c);
// The char of one byte.
QChar charOf(unsigned char b);

// Lower-case table over bytes: Latin A-Z, Cyrillic А-Я, Ё and the other 1251 capitals
// (Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Є Ї І Ѕ) map to their small letters; every other byte to itself.
const unsigned char* lowerTable();
inline unsigned char toLower(unsigned char b) {
    return lowerTable()[b];
}
// Lower-cases bytes in place / into a copy with the table above (length unchanged).
QByteArray toLower(QByteArrayView bytes);
// Lower-cases text by the same rules, characters outside 1251 through Unicode rules.
QString toLower(QStringView text);

} // namespace Cp1251

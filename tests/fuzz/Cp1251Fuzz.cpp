// The code page on any bytes and any text: every byte decodes to one char and encodes back to
// itself, lower-casing bytes agrees with lower-casing their text, and text the code page cannot
// hold is written as references that name the characters.
#include "FuzzKit.h"

using FuzzKit::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzKit::bytesOf(data, size);
    const QString text = Cp1251::decode(bytes);
    require(text.size() == bytes.size(), "one char per byte");
    require(Cp1251::encode(text) == bytes, "bytes decoded and encoded stay the same");
    const QByteArray lower = Cp1251::toLower(bytes);
    require(Cp1251::decode(lower) == Cp1251::toLower(text), "bytes and text lower-cased alike");
    require(Cp1251::toLower(lower) == lower, "lower-casing twice changes nothing more");

    // The same input read as UTF-16 text: what 1251 holds is written as its byte, the rest as
    // "&#N;" with N the character's code.
    const QString wide(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    const QByteArray encoded = Cp1251::encode(wide);
    QString expected;
    for (qsizetype i = 0; i < wide.size(); ++i) {
        const QChar c = wide.at(i);
        if (Cp1251::byteOf(c) >= 0) {
            expected.append(c);
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < wide.size() && wide.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, wide.at(++i));
        expected.append(QStringLiteral("&#%1;").arg(quint32(code)));
    }
    require(Cp1251::decode(encoded) == expected,
            "text outside the code page written as references");
    return 0;
}

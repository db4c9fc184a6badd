/*
 * A shared list of 24 Russian words, built on the first call as a function-local static, so every
 * benchmark that calls benchWords gets the same list object.
 */
#pragma once

#include <QStringList>

// The words the generated pages and rows of the benchmarks are made of, most frequent first.
inline const QStringList& benchWords() {
    // Initialised once, on the first call; the returned reference stays valid until the program
    // ends.
    static const QStringList words = {
        QStringLiteral("Господь"),   QStringLiteral("благодать"), QStringLiteral("и"),
        QStringLiteral("в"),         QStringLiteral("слово"),     QStringLiteral("душа"),
        QStringLiteral("молитва"),   QStringLiteral("терпение"),  QStringLiteral("любовь"),
        QStringLiteral("ибо"),       QStringLiteral("не"),        QStringLiteral("святой"),
        QStringLiteral("Евангелие"), QStringLiteral("апостол"),   QStringLiteral("человек"),
        QStringLiteral("сердце"),    QStringLiteral("покаяние"),  QStringLiteral("мир"),
        QStringLiteral("Церковь"),   QStringLiteral("вера"),      QStringLiteral("что"),
        QStringLiteral("от"),        QStringLiteral("спасение"),  QStringLiteral("Христос"),
    };
    return words;
}

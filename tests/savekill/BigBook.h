#pragma once

#include <QString>
#include <QStringList>

// A shelf book of about 5 MB in 100,000 lines, with one passage met nowhere else.
inline const QString kBigBookPassage =
    QStringLiteral("Здесь читатель оставил свою заметку о прочитанном");

inline QStringList bigBook() {
    QStringList lines{QStringLiteral("<html><head><title>Большая книга</title></head><body>")};
    for (int i = 0; i < 100000; ++i) {
        if (i == 60000)
            lines << QStringLiteral("<p>") + kBigBookPassage + QStringLiteral(".</p>");
        else
            lines << QStringLiteral("<p>Строка %1 главы: и было слово, и слово было у Бога.</p>")
                         .arg(i);
    }
    lines << QStringLiteral("</body></html>");
    return lines;
}

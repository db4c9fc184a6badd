#pragma once

#include <QList>
#include <QString>

// One row of the main table: a book's title (or a journal caption), author, path relative to
// the program folder (backslashes) and, in the full listing, the section folder's name.
// picture: 0 book, 1 book without title, 2 journal entry.
struct BookRow {
    QString caption;
    QString author;
    QString path;
    QString folder;
    int picture = 0;

    friend bool operator==(const BookRow&, const BookRow&) = default;
};

// The caption that stands in the table for a book without a title.
inline const QString kMissingTitleCaption =
    QStringLiteral("01 Ошибка! Нажмите для получения справки");
// The author and the path listed for a book without a title (the path opens the help page on
// giving a book its title).
inline const QString kMissingTitleAuthor = QStringLiteral("Нет информации");
inline const QString kMissingTitlePath = QStringLiteral("help\\HelpName.htm");

// Rows from three parallel lists (the settings file's groups, the favourites files): the titles
// rule the number of rows; a missing author or path is empty, surplus ones are ignored.
// Every row gets picture 0.
inline QList<BookRow> rowsFromColumns(const QList<QString>& titles, const QList<QString>& authors,
                                      const QList<QString>& paths) {
    QList<BookRow> rows;
    rows.reserve(titles.size());
    for (qsizetype i = 0; i < titles.size(); ++i) {
        BookRow row;
        row.caption = titles.at(i);
        row.author = authors.value(i);
        row.path = paths.value(i);
        rows.append(std::move(row));
    }
    return rows;
}

#pragma once

#include "BookRow.h"

#include <QList>
#include <QString>

// The favourites, the program's start page: system/Best1.txt (titles), Best2.txt (authors),
// Best3.txt (paths), line n of each file one favourite. Nothing is kept in memory: every
// operation reads the files and, when it changes them, writes all three together (FileGroup,
// record system/Best.commit), each field on one line, so a crash during a save leaves all old
// or all new files.
namespace Favourites {

inline const QString kDeleteOutsideFavouritesMessage =
    QStringLiteral("Удаление строк из списка избранного в данном режиме невозможно!") +
    QStringLiteral("\n\r") +
    QStringLiteral("Загрузите список избранного в главную таблицу, нажатием кнопки Домашняя "
                   "страница.");

// Best1.txt exists.
bool exists(const QString& systemFolder);
// Rows (picture 0) in file order. The titles file rules the length: missing authors and paths
// are empty, surplus lines are ignored.
QList<BookRow> load(const QString& systemFolder);
// Appends the row unless a stored title equals its caption exactly (compared before the
// journal prefix "01. " is removed); the title stored is the caption by the journal rule.
// Writes all three files (throws IoError); false when the caption is stored already.
bool add(const QString& systemFolder, const BookRow& row);
// Rewrites all three files from the rows, in their order; throws IoError.
void writeRows(const QString& systemFolder, const QList<BookRow>& rows);
// Deletes the files that exist.
void clear(const QString& systemFolder);

} // namespace Favourites

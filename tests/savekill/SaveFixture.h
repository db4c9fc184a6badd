#pragma once

#include <QString>
#include <QStringList>

// Where the saves of the kill test find their files in the library it builds.
namespace SaveFixture {

inline const QString kSystem = QStringLiteral("system");
inline const QString kSection = QStringLiteral("01,Каталог/02,Раздел");
inline const QString kSectionSettings = QStringLiteral("01,Каталог/02,Раздел/02,Раздел.ini");
inline const QString kBook = QStringLiteral("01,Каталог/02,Раздел/Книга.htm");
inline const QString kEditorTarget = QStringLiteral("01,Каталог/02,Раздел/Правка.htm");
inline const QString kNote = QStringLiteral("notes/Общие/Заметка.txt");
inline const QString kNotesFolder = QStringLiteral("notes/Общие");
inline const QString kShelfBook = QStringLiteral("shelf/Большая книга.htm");
// The copy and the move take these items of the source section into the target section, which
// holds a book of the same name as the first one.
inline const QString kSource = QStringLiteral("01,Каталог/03,Откуда");
inline const QString kTarget = QStringLiteral("01,Каталог/04,Куда");
inline const QStringList kItems{QStringLiteral("Первая.htm"), QStringLiteral("Большая.htm"),
                                QStringLiteral("Тома")};
// The shelf book's note: made on its passage with this many links before it.
constexpr int kShelfLinks = 7;
inline const QString kShelfNoteText = QStringLiteral("заметка");

} // namespace SaveFixture

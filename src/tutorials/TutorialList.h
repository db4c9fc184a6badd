#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

class IniFile;

// One study page of the tutorials list: its title and its address (normally a local path).
struct TutorialRow {
    QString caption;
    QString path;
    bool operator==(const TutorialRow&) const = default;
};

// The tutorials list as the settings file keeps it: section [Ap], keys Item0, Item1, ... with
// the captions, then Path0, Path1, ... with the addresses.
namespace TutorialList {

// Rows until the first Item key that is missing or empty; a missing Path key takes the path
// of the row before.
QList<TutorialRow> read(const IniFile& ini);
// Replaces the section [Ap] with the rows: every Item key first, then every Path key.
void write(IniFile& ini, const QList<TutorialRow>& rows);

// The title of a page: the text between the first "<title>" and the first "</title>" (tags in
// any case), on one line and without blanks around it; without a title, or with a blank one,
// the file name of the address (the address when the name is blank), so that the caption
// reads back from the settings file as it was written.
QString pageTitle(QByteArrayView bytes, const QString& address);

// Appends the row unless a row has the same caption (exact comparison); true when appended.
bool add(QList<TutorialRow>& rows, const TutorialRow& row);

} // namespace TutorialList

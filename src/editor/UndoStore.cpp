/*
 * Keeps the editor's history as numbered text files in one folder. rows_ holds each caption and
 * file, position_ is the row the next record follows, and marked_ is the row last loaded. record
 * writes its file under the index it keeps, so recording after a step back rewrites the file of
 * the first dropped row.
 */
#include "UndoStore.h"

#include "EditorDocument.h"
#include "IoError.h"

#include <QDir>

UndoStore::UndoStore(QString folder) : folder_(std::move(folder)) {
    if (!folder_.endsWith(u'/'))
        folder_ += u'/';
}

bool UndoStore::record(const QString& caption, QStringView text) {
    if (text.isEmpty())
        return false;
    // Rows after the current one are dropped; the new copy follows the current one.
    const int keep = position_ < rows_.size() ? position_ + 1 : static_cast<int>(rows_.size());
    if (!QDir().mkpath(folder_))
        throw IoError(folder_, QStringLiteral("Не удалось создать папку"));
    const QString file = folder_ + QString::number(keep) + QStringLiteral(".txt");
    EditorText::writeWorkingCopy(file, text);
    rows_.resize(keep);
    rows_.append({caption, file});
    position_ = keep + 1;
    if (marked_ >= keep)
        marked_ = -1;
    return true;
}

void UndoStore::reset() {
    QDir dir(folder_);
    if (dir.exists())
        dir.removeRecursively();
    rows_.clear();
    position_ = 0;
    marked_ = -1;
    if (!QDir().mkpath(folder_))
        throw IoError(folder_, QStringLiteral("Не удалось создать папку"));
}

int UndoStore::stepBackRow() const {
    if (position_ <= 0 || rows_.isEmpty())
        return -1;
    // Example: right after a record with 4 rows, position is 4, so the row is 2.
    const int back = position_ == rows_.size() ? 2 : 1;
    return std::max(0, position_ - back);
}

QString UndoStore::jump(int row) {
    QString text = EditorText::read(rows_.at(row).file);
    marked_ = row;
    position_ = row;
    return text;
}

#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The editor's history of global actions: a whole copy of the text before and after each one,
// as numbered files (0.txt, 1.txt, ...) in a working folder, listed with a caption. The user
// steps back through them or jumps to any of them; a load of another text starts afresh.
class UndoStore {
public:
    struct Row {
        QString caption;
        QString file;
    };

    explicit UndoStore(QString folder);

    const QString& folder() const { return folder_; }
    const QList<Row>& rows() const { return rows_; }
    // The row the next snapshot follows: the number of rows after a snapshot, the row loaded
    // after a jump.
    int position() const { return position_; }
    // The row loaded last by a jump or a step back (the current-state marker), -1 for none.
    int marked() const { return marked_; }

    // Stores the text as a new row after the current position (rows after it are dropped).
    // An empty text stores nothing; false then. Throws IoError, and then the rows stay.
    bool record(const QString& caption, QStringView text);
    // Empties the history and the folder. Throws IoError when the folder cannot be made again.
    void reset();
    // The row that stepping back loads: two back right after an action (whose second copy is
    // the current text), else one; never below row 0; -1 when there is nothing to step to.
    int stepBackRow() const;
    // Loads the text of a row, marks it and makes it the position. Throws IoError.
    QString jump(int row);

private:
    QString folder_;
    QList<Row> rows_;
    int position_ = 0;
    int marked_ = -1;
};

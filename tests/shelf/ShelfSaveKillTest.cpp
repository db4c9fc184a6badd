// A save of a 5 MB shelf book killed at any of its steps (the file set aside opened, each
// megabyte written, the replace) leaves the old book or the new one, whole.
#include "ShelfBook.h"
#include "TempLibrary.h"
#include "TextFile.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include "BigBook.h"

TEST(ShelfSaveKill, EveryStepLeavesTheOldBookOrTheNew) {
    const QStringList old = bigBook();
    const QByteArray oldBytes = TextFile::joinLines(old);
    ASSERT_GT(oldBytes.size(), 5'000'000);
    QStringList changed = old;
    QString anchor;
    ASSERT_EQ(ShelfBook::makeNote(changed, kBigBookPassage, 7, &anchor), ShelfBook::Made::Note);
    ShelfBook::saveNote(changed, anchor, {QStringLiteral("заметка")});
    const QByteArray newBytes = TextFile::joinLines(changed);
    // Opened, six megabytes, replaced.
    const int steps = 1 + int((newBytes.size() + (1 << 20) - 1) >> 20) + 1;

    for (int k = 0; k <= steps + 1; ++k) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        TempLibrary lib;
        const QString book = lib.write(QStringLiteral("shelf/Большая книга.htm"), oldBytes);
        QProcess helper;
        helper.start(QStringLiteral(SHELF_SAVE_HELPER), {book, QString::number(k)});
        ASSERT_TRUE(helper.waitForFinished(60000));
        if (k <= steps)
            EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);
        else
            EXPECT_EQ(helper.exitCode(), 0);
        const QByteArray now = lib.read(QStringLiteral("shelf/Большая книга.htm"));
        const bool whole = now == (k < steps ? oldBytes : newBytes);
        EXPECT_TRUE(whole) << "size " << now.size();
        // The shelf lists the book once, whatever was left aside.
        EXPECT_EQ(ShelfBook::shelfBooks(lib.path(QStringLiteral("shelf"))),
                  QStringList{QStringLiteral("Большая книга.htm")});
    }
}

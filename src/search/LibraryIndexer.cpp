/*
 * Runs LibraryIndex::update on one background thread at a time and turns each outcome into a
 * status text and a finished signal, both emitted on the object's own thread through queued calls.
 * update starts the thread or, while one runs, records a repeat request; run takes that request up
 * under mutex_ when its pass ends. stop sets the flag the index update polls, drops any waiting
 * request and joins the thread.
 */
#include "LibraryIndexer.h"

#include "IoError.h"
#include "LibraryIndex.h"

#include <QMetaObject>

LibraryIndexer::LibraryIndexer(QObject* parent) : QObject(parent) {}

LibraryIndexer::~LibraryIndexer() {
    // The worker is joined before the object goes, since run uses this and posts calls to it.
    stop();
}

// Groups the magnitude and puts the sign back at the end: 1234567 becomes "1234 567", then "1 234
// 567"; 123 gets no blank.
QString GroupedNumber(qint64 n) {
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u' ');
    return n < 0 ? u'-' + digits : digits;
}

void LibraryIndexer::update(const QString& programFolder, const QString& below) {
    const std::lock_guard lock(mutex_);
    if (running_.load()) {
        // A second request for the same folder keeps that folder; requests for different folders,
        // or one for the whole library, widen the waiting request to the whole library (empty).
        againBelow_ = !again_ || againBelow_ == below ? below : QString();
        again_ = true;
        return;
    }
    // A thread that has left run is still joinable and must be joined before its handle is
    // assigned, or std::thread terminates the program.
    if (thread_.joinable())
        thread_.join();
    stop_ = false;
    running_ = true;
    thread_ = std::thread([this, programFolder, below] { run(programFolder, below); });
}

void LibraryIndexer::stop() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        again_ = false;
    }
    if (thread_.joinable())
        thread_.join();
    running_ = false;
}

void LibraryIndexer::run(QString programFolder, QString below) {
    auto post = [this](const QString& text) {
        QMetaObject::invokeMethod(
            this, [this, text] { Q_EMIT statusText(text); }, Qt::QueuedConnection);
    };
    for (;;) {
        int books = 0;
        try {
            const LibraryIndex::Outcome out = LibraryIndex::update(
                programFolder, threads_,
                [&](int done, int total) {
                    if (total > 0)
                        post(QStringLiteral("Индексирование: ") + GroupedNumber(done) +
                             QStringLiteral(" из ") + GroupedNumber(total) +
                             QStringLiteral(" книг"));
                },
                &stop_, 80, below);
            books = out.books;
            QString text;
            if (out.rebuilt)
                text = QStringLiteral("Индекс библиотеки был повреждён и построен заново. ");
            if (out.added + out.changed + out.removed > 0 || out.rebuilt)
                text += QStringLiteral("В индексе библиотеки ") + GroupedNumber(out.books) +
                        QStringLiteral(" книг");
            if (out.skipped > 0)
                text += QStringLiteral(", не прочитано: ") + GroupedNumber(out.skipped);
            if (!text.isEmpty())
                post(text);
        } catch (const IoError& e) {
            post(QStringLiteral("Индекс библиотеки не записан: ") + e.text());
        } catch (const std::exception&) {
            post(QStringLiteral("Индекс библиотеки не записан"));
        }
        QMetaObject::invokeMethod(
            this, [this, books] { Q_EMIT finished(books); }, Qt::QueuedConnection);
        const std::lock_guard lock(mutex_);
        // The repeat is decided under mutex_, the lock update takes, so a request arriving now is
        // either taken here or finds running_ false and starts a new thread.
        if (!again_ || stop_) {
            running_ = false;
            return;
        }
        again_ = false;
        below = againBelow_;
    }
}

#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

// Keeps the library index current on worker threads: update() brings it up to date in the
// background (a request while one runs runs once more after it). Progress and the end are
// reported through queued signals, so the receiver's thread is never the one that indexes.
class LibraryIndexer : public QObject {
    Q_OBJECT
public:
    explicit LibraryIndexer(QObject* parent = nullptr);
    ~LibraryIndexer() override;

    // Starts bringing the index of the library up to date (or only the books below `below`, as
    // LibraryIndex::update takes it); a request while one runs is run after it, the whole
    // library when requests for different folders wait.
    void update(const QString& programFolder, const QString& below = QString());
    // Whether an update runs.
    bool running() const { return running_.load(); }
    // Stops the running update after its current book (what is committed stays) and waits.
    void stop();
    // Worker threads that read and index books (2 by default).
    void setThreads(int n) { threads_ = n; }

Q_SIGNALS:
    // The bottom strip's text: "Индексирование: 1 234 из 20 000 книг", the end, a rebuild.
    void statusText(const QString& text);
    // An update ended (books the index holds).
    void finished(int books);

private:
    void run(QString programFolder, QString below);

    std::thread thread_;
    std::mutex mutex_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
    bool again_ = false;
    QString againBelow_; // the folder of the waiting request (empty: the whole library)
    int threads_ = 2;
};

// A count with a blank between thousands: 20 000.
QString GroupedNumber(qint64 n);

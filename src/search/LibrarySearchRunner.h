#pragma once

#include "LibraryIndexer.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

class LibrarySearch;

// The whole-library search of the book workspace: keeps the index current in the background
// and answers a search with its result pages: the start page and the first result page at
// once, the further pages on a worker thread, the highlighted copy of a book when its link is
// followed.
class LibrarySearchRunner : public QObject {
    Q_OBJECT
public:
    explicit LibrarySearchRunner(QObject* parent = nullptr);
    ~LibrarySearchRunner() override;

    // Brings the index up to date in the background, building it when the library has none
    // (at the deferred start).
    void updateIndex(const QString& programFolder);
    // The whole library compared again, once the first update was asked for.
    void refreshIndex(const QString& programFolder);
    // A section (or catalog) folder was shown: its books are brought up to date in the index
    // once the first update was asked for.
    void sectionClicked(const QString& programFolder, const QString& folder);
    // Searches the index and writes the result pages into the results folder (which exists);
    // returns the number of books found. Throws IoError.
    int search(const QString& programFolder, const QString& text, const QString& resultsFolder);
    // Stops writing further result pages (before the results folder is emptied).
    void stopPages();
    // A link is followed in a view: a highlighted copy it names is written before it loads.
    // Throws IoError.
    void linkFollowed(const QString& address);
    // Stops the indexing and the page writing (what is committed stays).
    void stop();

Q_SIGNALS:
    void statusText(const QString& text);

private:
    LibraryIndexer indexer_;
    std::unique_ptr<LibrarySearch> last_;
    QString folder_; // results folder of the last search
    bool started_ = false;
    std::thread pages_;
    std::atomic<bool> stopPages_{false};
};

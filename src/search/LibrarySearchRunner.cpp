/*
 * Drives the whole-library search from the user interface: the indexer member is brought up to
 * date on request, and each search builds a LibrarySearch that writes its start page and first
 * result page at once and its other pages on a worker thread. The last search and its results
 * folder are kept, so a followed link to a highlighted copy can be written from them. Index
 * updates are ignored until updateIndex has run once, and each new search or stop first halts and
 * joins the page thread.
 */
#include "LibrarySearchRunner.h"

#include "IoError.h"
#include "LibrarySearch.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

LibrarySearchRunner::LibrarySearchRunner(QObject* parent) : QObject(parent) {
    connect(&indexer_, &LibraryIndexer::statusText, this, &LibrarySearchRunner::statusText);
}

LibrarySearchRunner::~LibrarySearchRunner() {
    stop();
}

void LibrarySearchRunner::updateIndex(const QString& programFolder) {
    started_ = true;
    indexer_.update(programFolder);
}

void LibrarySearchRunner::refreshIndex(const QString& programFolder) {
    if (started_)
        indexer_.update(programFolder);
}

void LibrarySearchRunner::sectionClicked(const QString& programFolder, const QString& folder) {
    if (!started_)
        return;
    const QString below = QDir(programFolder).relativeFilePath(folder);
    // A folder outside the library (or the root itself) has no books of its own to compare.
    if (below.isEmpty() || below == QLatin1String(".") || below.startsWith(QLatin1String("..")))
        return;
    indexer_.update(programFolder, QString(below).replace(u'/', u'\\'));
}

int LibrarySearchRunner::search(const QString& programFolder, const QString& text,
                                const QString& resultsFolder) {
    // Joined before last_ is replaced, because the worker thread reads the old LibrarySearch
    // through a raw pointer that the reset would destroy.
    stopPages();
    last_ = std::make_unique<LibrarySearch>(programFolder, text);
    folder_ = resultsFolder;
    last_->writeStart(resultsFolder, indexer_.running());
    last_->writePage(resultsFolder, 1);
    if (last_->pages() > 1) {
        stopPages_ = false;
        const LibrarySearch* search = last_.get();
        pages_ = std::thread([this, search, resultsFolder] {
            try {
                search->writePagesFrom(resultsFolder, 2, stopPages_);
            } catch (const IoError&) {
                // The folder went away with a new search; the pages are not needed then.
            }
        });
    }
    return last_->found();
}

void LibrarySearchRunner::stopPages() {
    stopPages_ = true;
    if (pages_.joinable())
        pages_.join();
}

void LibrarySearchRunner::linkFollowed(const QString& address) {
    if (!last_)
        return;
    const int rank = LibrarySearch::copyRank(address);
    if (rank < 0)
        return;
    QString path =
        address.startsWith(QStringLiteral("file:")) ? QUrl(address).toLocalFile() : address;
    // Keeps only the folder of the copy; it must be the results folder of the last search,
    // compared after both paths are resolved, else nothing is written.
    path = path.left(path.lastIndexOf(u'/'));
    if (QFileInfo(path).canonicalFilePath() != QFileInfo(folder_).canonicalFilePath())
        return;
    last_->writeCopy(folder_, rank);
}

void LibrarySearchRunner::stop() {
    stopPages();
    indexer_.stop();
}

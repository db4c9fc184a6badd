#include "SwordSource.h"

#include <QFileInfo>

#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

namespace {

// Opens every module as its configuration says, with one repair: a module whose configuration
// names the driver with 4-byte entry sizes ("zCom4") while its verse index holds the 10-byte
// records of the older driver is opened with the older driver. The Debian package of the
// Concise Commentary ships exactly that mismatch, and read with the wrong driver every entry
// runs on into the text of the following ones.
class RepairingMgr : public sword::SWMgr {
public:
    explicit RepairingMgr(const char* path) : sword::SWMgr(path, false, nullptr, false, false) {
        load(); // after construction, so that our createModule is the one called
    }

protected:
    sword::SWModule* createModule(const char* name, const char* driver,
                                  sword::ConfigEntMap& section) override {
        sword::SWBuf drv = driver;
        if (drv == "zCom4") {
            const QString dataPath =
                QString::fromUtf8(prefixPath) + QString::fromUtf8(section["DataPath"].c_str());
            for (const char* index : {"ot.bzv", "nt.bzv", "ot.czv", "nt.czv", "ot.bzs"}) {
                const QFileInfo info(dataPath + QString::fromLatin1(index));
                if (!info.exists() || info.size() == 0)
                    continue;
                if (info.size() % 12 != 0 && info.size() % 10 == 0)
                    drv = "zCom";
                break;
            }
        }
        return sword::SWMgr::createModule(name, drv.c_str(), section);
    }
};

} // namespace

struct SwordSource::Impl {
    std::unique_ptr<RepairingMgr> mgr;
    sword::SWModule* module(const QString& name) const {
        return mgr->getModule(name.toUtf8().constData());
    }
};

SwordSource::SwordSource(const QString& prefix) : d(std::make_unique<Impl>()) {
    // The library reports reads beyond the end of a testament that a module leaves empty; we
    // only ever look at books that have text, so keep its log quiet.
    sword::SWLog::getSystemLog()->setLogLevel(0);
    d->mgr = std::make_unique<RepairingMgr>(prefix.toUtf8().constData());
}

SwordSource::~SwordSource() = default;

bool SwordSource::hasModule(const QString& name) const {
    return d->module(name) != nullptr;
}

QString SwordSource::description(const QString& name) const {
    sword::SWModule* m = d->module(name);
    return m ? QString::fromUtf8(m->getDescription()) : QString();
}

QList<SwordSource::Book> SwordSource::books(const QString& name) const {
    QList<Book> out;
    sword::SWModule* m = d->module(name);
    if (!m)
        return out;
    auto* key = dynamic_cast<sword::VerseKey*>(m->getKey());
    if (!key)
        return out;
    key->setIntros(true);
    key->setAutoNormalize(false);
    sword::SWBuf previous;
    for (int testament = 1; testament <= 2; ++testament) {
        key->setTestament(testament);
        const int bookMax = key->getBookMax();
        for (int b = 1; b <= bookMax; ++b) {
            key->setTestament(testament);
            key->setBook(b);
            Book book;
            book.osisName = QString::fromUtf8(key->getOSISBookName());
            const int chapterMax = key->getChapterMax();
            for (int c = 0; c <= chapterMax; ++c) {
                key->setChapter(c);
                const int verseMax = c == 0 ? 0 : key->getVerseMax();
                for (int v = 0; v <= verseMax; ++v) {
                    key->setVerse(v);
                    const sword::SWBuf& raw = m->getRawEntryBuf();
                    if (m->popError() || raw.length() == 0 || raw == previous)
                        continue;
                    previous = raw;
                    book.entries.append({c, v, QString::fromUtf8(raw.c_str(), raw.length())});
                }
            }
            if (!book.entries.isEmpty())
                out.append(book);
        }
    }
    return out;
}

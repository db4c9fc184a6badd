// The text of a book page as the library index reads it, on any bytes: no crash, every word
// inside the page and in order, each word's bytes read alone giving the same word, and a page
// without markup read as its plain 1251 text.
#include "Cp1251.h"
#include "LibraryText.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray page(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = LibraryText::extract(page);
    if (!page.contains('<') && !page.contains('&') && text != Cp1251::decode(page))
        std::abort();
    qsizetype last = 0;
    LibraryText::forEachWord(page, [&](const LibraryText::Word& w) {
        if (w.start < last || w.end <= w.start || w.end > page.size() || w.form.empty())
            std::abort();
        last = w.end;
        const QList<std::string> alone =
            LibraryText::textWords(LibraryText::extract(page.mid(w.start, w.end - w.start)));
        if (alone.size() != 1 || alone.first() != w.form)
            std::abort();
        return true;
    });
    return 0;
}

#pragma once

#include "BibleImport.h"

#include <QString>

// Bible texts and Strong's dictionaries read from SWORD modules (OSIS and TEI markup of the raw
// entries, which are UTF-8 whatever a module's .conf declares).
namespace SwordBible {

struct Options {
    bool strongLinks = false; // each Strong number of a word as a link into the dictionary pages
    bool newTestamentOnly = false;
};

// Every book of the module with its verses. Throws IoError when the module is not installed
// under prefix (the folder holding mods.d).
QList<BibleImport::Book> read(const QString& prefix, const QString& module, const Options& o);
QString description(const QString& prefix, const QString& module);

// The markup of one OSIS verse: the page form (with Strong links when asked) and the plain form
// of the index, and a canonical title it carries (a psalm's superscription).
struct Rendered {
    QString html;
    QString plain;
    QString title;
};
Rendered renderOsis(QStringView osis, bool strongLinks);

// The page a Strong number's entry is on, relative to a translation folder ("strong/H72.htm"),
// and its anchor ("H7225"). hebrew: an Old Testament (Hebrew) number.
QString strongPage(bool hebrew, int number);
QString strongAnchor(bool hebrew, int number);

// Writes the dictionary pages under folder/strong and the companion pages hebrew.htm and
// greek.htm from the modules StrongsHebrew and StrongsGreek. Returns the number of entries.
int writeStrongDictionaries(const QString& prefix, const QString& folder);

} // namespace SwordBible

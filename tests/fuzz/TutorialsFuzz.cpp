// The tutorials list on any settings file and any study page: the rows read are written and
// read again unchanged, also with a page added by its title, and a page's title is one line.
#include "FuzzKit.h"
#include "IniFile.h"
#include "TutorialList.h"

using FuzzKit::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKit::Input in(data, size, 3);
    const QString file = FuzzKit::scratch() + QStringLiteral("/tutorials.ini");
    FuzzKit::writeFile(file, in.parts.at(0));
    IniFile ini(file);
    QList<TutorialRow> rows = TutorialList::read(ini);

    // The address of a page file, as the settings reader gives it back: without blanks around it.
    const QString address = in.text(2).remove(u'\r').remove(u'\n').trimmed();
    if (address.isEmpty())
        return 0;
    const QString title = TutorialList::pageTitle(in.parts.at(1), address);
    require(!title.contains(u'\r') && !title.contains(u'\n'), "a page title is one line");
    TutorialList::add(rows, {title, address});

    TutorialList::write(ini, rows);
    ini.save();
    require(TutorialList::read(IniFile(file)) == rows, "the list written is read back");
    return 0;
}

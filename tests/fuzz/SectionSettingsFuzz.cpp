// A section's settings file on any bytes: its rows written and read again are the same rows,
// setting the attached page keeps the rows and is read back, and no book path or page address
// of the file leads outside the library.
#include "FuzzKit.h"
#include "SectionSettings.h"

using FuzzKit::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKit::Input in(data, size, 2);
    const SectionSettings::Contents contents = SectionSettings::parse(in.parts.at(0));
    require(SectionSettings::parseRows(SectionSettings::rowsBytes(contents.rows)) == contents.rows,
            "rows written and read again are the same");
    for (const BookRow& row : contents.rows)
        FuzzKit::requireInsideLibrary(row.path);
    FuzzKit::requireInsideLibrary(contents.url);

    const QString file = FuzzKit::scratch() + QStringLiteral("/section.ini");
    FuzzKit::writeFile(file, in.parts.at(0));
    require(SectionSettings::read(file).rows == contents.rows, "the file reads as its bytes");
    QString url = in.text(1);
    url.replace(u'\r', u' ').replace(u'\n', u' ');
    SectionSettings::writeUrl(file, url);
    const SectionSettings::Contents after = SectionSettings::read(file);
    require(after.url == url.trimmed(), "the attached page is read back");
    require(after.rows == contents.rows, "setting the attached page keeps the rows");
    return 0;
}

#pragma once

#include <QString>
#include <QStringView>

// What the build tools read of the markup of SWORD modules (OSIS and TEI tags, XML character
// references) and how they escape text for the pages they write.
namespace OsisText {

// The value of an attribute of a tag's text; whole attribute names only ("type" does not match
// "subType"). Empty when the tag has none.
QString attribute(QStringView tagText, QStringView name);

// The text with its named (amp, lt, gt, quot, apos) and numeric character references decoded;
// anything else is kept as written.
QString decodeEntities(QStringView raw);

// Escapes & < > for HTML text.
QString escape(QStringView text);

} // namespace OsisText

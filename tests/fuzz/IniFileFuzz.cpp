// The settings file on any bytes: saved and read again it gives the same bytes and the same
// values, and a value written under a key is what is read back after a save, with every other
// key of the file unchanged.
#include "FuzzKit.h"
#include "IniFile.h"

#include <QRegularExpression>

using FuzzKit::require;

namespace {

// Every section and key named in the bytes, as the reader finds them.
QList<QPair<QString, QString>> keysOf(const QByteArray& bytes) {
    QList<QPair<QString, QString>> keys;
    QString section;
    for (const QString& line :
         Cp1251::decode(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString t = line.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']'))
            section = t.mid(1, t.size() - 2).trimmed();
        else if (line.indexOf(u'=') > 0 && !section.isEmpty())
            keys.append({section, line.left(line.indexOf(u'=')).trimmed()});
    }
    return keys;
}

// A name as the program gives sections and keys: letters and digits only.
QString nameOf(const QByteArray& bytes, const char* fallback) {
    QString name;
    for (char c : bytes)
        if (QChar::isLetterOrNumber(uchar(c)) && uchar(c) < 0x80)
            name.append(QLatin1Char(c));
    return name.isEmpty() ? QString::fromLatin1(fallback) : name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKit::Input in(data, size, 4);
    const QString file = FuzzKit::scratch() + QStringLiteral("/settings.ini");
    FuzzKit::writeFile(file, in.parts.at(0));

    IniFile first(file);
    const QByteArray saved = first.toBytes();
    first.save();
    const IniFile again(file);
    require(again.toBytes() == saved, "a settings file read back saves the same bytes");
    const QList<QPair<QString, QString>> keys = keysOf(in.parts.at(0));
    for (const auto& [section, key] : keys)
        require(again.readString(section, key, {}) == first.readString(section, key, {}),
                "every value read the same after a save");

    // A value typed by the user: any 1251 text without a line break.
    const QString section = nameOf(in.parts.at(1), "Lp");
    const QString key = nameOf(in.parts.at(2), "Key");
    QString value = in.text(3);
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    first.writeString(section, key, value);
    first.save();
    const IniFile written(file);
    require(written.readString(section, key, {}) == value.trimmed(),
            "a written value is read back");
    for (const auto& [s, k] : keys)
        if (s.compare(section, Qt::CaseInsensitive) != 0 ||
            k.compare(key, Qt::CaseInsensitive) != 0)
            require(written.readString(s, k, QStringLiteral("-")) ==
                        again.readString(s, k, QStringLiteral("-")),
                    "writing one key leaves the others");
    return 0;
}

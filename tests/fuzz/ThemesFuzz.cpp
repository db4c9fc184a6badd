// The themes on any folder names and any ".hidden" lists: the stored themes are listed by their
// folder names, a theme loaded and applied to a section lands there hidden with its style sheet
// unchanged and with every name the section's list held before still listed, and a catalog's
// theme goes into exactly its sub-folders that are neither hidden nor theme folders.
#include "FuzzKit.h"
#include "HiddenAttribute.h"
#include "ThemeStore.h"

using FuzzKit::require;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKit::Input in(data, size, 4);
    const QString root = FuzzKit::scratch() + QStringLiteral("/themes");
    QDir(root).removeRecursively();
    const QString system = root + QStringLiteral("/system");
    const QString catalog = root + QStringLiteral("/01,Каталог");
    const QString section = catalog + QStringLiteral("/01,Раздел");
    for (const QString& f :
         QStringList{system + QStringLiteral("/styles"), section,
                     catalog + QStringLiteral("/02,Другой"), catalog + QStringLiteral("/styles")})
        QDir().mkpath(f);

    QString name = QString::fromUtf8(in.parts.at(0)).left(40);
    if (name.isEmpty() || name.contains(u'/') || name.contains(QChar(0)) || name == u"." ||
        name == u"..")
        name = QStringLiteral("Тема");
    const QString theme = system + QStringLiteral("/themes/") + name;
    require(QDir().mkpath(theme + QStringLiteral("/styles")) &&
                QDir().mkpath(theme + QStringLiteral("/images")),
            "the theme folder is made");
    FuzzKit::writeFile(theme + QStringLiteral("/styles/theme.css"), in.parts.at(1));
    require(ThemeStore::entries(system).contains(name), "a stored theme is listed by its name");

    ThemeStore::loadIntoWorking(system, theme);
    require(fileBytes(system + QStringLiteral("/styles/theme.css")) == in.parts.at(1),
            "a loaded theme is the working theme");
    FuzzKit::writeFile(section + QStringLiteral("/.hidden"), in.parts.at(2));
    ThemeStore::applyTo(system, section);
    require(fileBytes(section + QStringLiteral("/styles/theme.css")) == in.parts.at(1) &&
                HiddenAttribute::isHidden(section + QStringLiteral("/styles")),
            "an applied theme lands in the section, hidden");
    // (A name ending in CR cannot be told from a line ended by CR LF: each save keeps it without
    // one CR.)
    const QStringList after = HiddenAttribute::listedNames(section);
    for (QString n : HiddenAttribute::namesOfList(in.parts.at(2))) {
        while (n.endsWith(u'\r') && !after.contains(n))
            n.chop(1);
        require(n.isEmpty() || after.contains(n), "hiding the theme keeps the names listed before");
    }

    FuzzKit::writeFile(catalog + QStringLiteral("/.hidden"), in.parts.at(3));
    const QStringList hidden = HiddenAttribute::namesOfList(in.parts.at(3));
    QStringList expected;
    for (const QString& n : {QStringLiteral("01,Раздел"), QStringLiteral("02,Другой")})
        if (!hidden.contains(n))
            expected.append(catalog + u'/' + n);
    require(ThemeStore::catalogFolders(catalog) == expected,
            "a catalog's theme goes into its visible sub-folders");
    return 0;
}

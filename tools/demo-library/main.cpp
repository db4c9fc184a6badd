// demo-library OUTPUT [--sword DIR]
// Lays out the demo library in OUTPUT from the SWORD commentary modules installed under DIR
// (default /usr/share/sword).
#include "DemoLibrary.h"
#include "IoError.h"
#include "SwordSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace {

void usage() {
    std::fprintf(stderr, "usage: demo-library OUTPUT [--sword DIR]\n"
                         "Builds the demo library in the folder OUTPUT from the SWORD modules\n"
                         "MHCC, TDavid and Scofield (default DIR: /usr/share/sword).\n");
}

} // namespace

// Exit codes: 2 for a usage error, 1 when the SWORD installation, a module or the output folder
// fails, 0 on success.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString output;
    QString swordDir = QStringLiteral("/usr/share/sword");
    // Exactly one positional argument is taken as OUTPUT; a second one, any other dash option, or
    // a trailing --sword with no DIR prints the usage, so "out --sword" ends with code 2.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--sword" && i + 1 < args.size()) {
            swordDir = args[++i];
        } else if (args[i].startsWith(u'-') || !output.isEmpty()) {
            usage();
            return 2;
        } else {
            output = args[i];
        }
    }
    if (output.isEmpty()) {
        usage();
        return 2;
    }

    // Started before the checks, so the reported seconds cover opening the SWORD library as well
    // as the build.
    QElapsedTimer timer;
    timer.start();
    // Without a mods.d folder the SWORD library would quietly fall back to other installations.
    if (!QDir(swordDir + QStringLiteral("/mods.d")).exists()) {
        std::fprintf(stderr, "demo-library: no SWORD installation (mods.d) under %s\n",
                     qPrintable(swordDir));
        return 1;
    }
    SwordSource source(swordDir);
    // Paired by index with requiredModules(), so both lists must keep the same order, with a
    // package for every module.
    const char* const packages[] = {"sword-comm-mhcc", "sword-comm-tdavid", "sword-comm-scofield"};
    const QStringList modules = DemoLibrary::requiredModules();
    bool missing = false;
    // Every absent module is reported before giving up, so one run lists all the packages to
    // install.
    for (int i = 0; i < modules.size(); ++i) {
        if (!source.hasModule(modules[i])) {
            std::fprintf(stderr,
                         "demo-library: the SWORD module %s is not installed under %s "
                         "(Debian package %s)\n",
                         qPrintable(modules[i]), qPrintable(swordDir), packages[i]);
            missing = true;
        }
    }
    if (missing)
        return 1;

    try {
        const QString root = QDir(output).absolutePath();
        // mkpath also creates missing parent folders and succeeds when the folder already exists.
        if (!QDir().mkpath(root))
            throw IoError(root, QStringLiteral("cannot create the folder"));
        const DemoLibrary::Summary s = DemoLibrary::build(source, root);
        // elapsed() counts milliseconds, so 2345 ms prints as 2.3 s.
        std::printf("demo library in %s: %d catalogs, %d sections, %d books (%.1f s)\n",
                    qPrintable(root), s.catalogs, s.sections, s.books,
                    double(timer.elapsed()) / 1000.0);
    } catch (const IoError& e) {
        std::fprintf(stderr, "demo-library: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}

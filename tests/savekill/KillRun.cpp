/*
 * Runs one save in a child process under the kill shim and judges the library it leaves behind. A
 * Snapshot maps every path below a root to its bytes, with kFolder standing for a folder, and
 * copyTree rebuilds a tree from such a map. run passes the library and kill step to the shim
 * through its environment, then collects the shim's trace of steps. judge compares three
 * snapshots, the tree before the save, after a whole save and after the kill, against the Rules
 * for that save.
 */
#include "KillRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryFile>

namespace KillRun {

// Hidden and system entries are walked too. A file that cannot be opened gets a marker that, like
// kFolder, begins with a zero byte, so it differs from kFolder.
Snapshot snapshot(const QString& root) {
    Snapshot out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = base.relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            out[rel] = kFolder;
            continue;
        }
        QFile f(path);
        out[rel] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("\0<unreadable>");
    }
    return out;
}

// A file that cannot be created is skipped without an error. Parent folders are made first,
// whatever order the map yields.
void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const auto& [rel, bytes] : snapshot(from)) {
        const QString path = to + u'/' + rel;
        if (bytes == kFolder) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
}

// A sibling of root, not a child: under() in the shim needs a '/' or the end right after the root,
// so steps in "root.data" are not counted and the trash stays out of snapshot(root).
QString dataFolder(const QString& root) {
    return root + QStringLiteral(".data");
}

// Opening the temporary file creates it, so the shim can append to it by name. The shim's writes
// go through their own descriptor, so readAll here starts at offset 0 and sees every line.
Child run(const QString& save, const QString& root, const Options& options) {
    QTemporaryFile trace;
    trace.open();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KILL_SHIM));
    env.insert(QStringLiteral("KILL_ROOT"), root);
    env.insert(QStringLiteral("KILL_AT"), QString::number(options.killAt));
    env.insert(QStringLiteral("KILL_TRACE"), trace.fileName());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataFolder(root));
    if (!options.xdev.isEmpty())
        env.insert(QStringLiteral("KILL_XDEV"), options.xdev);
    QStringList args{save, root};
    if (options.cancelAt >= 0)
        args << QString::number(options.cancelAt);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(SAVE_DRIVER), args);
    Child out;
    // On a timeout the default Child is returned: not killed, exit code -1, no steps.
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return out;
    }
    // After a CrashExit the exit code carries no meaning.
    out.killed = child.exitStatus() == QProcess::CrashExit;
    out.exitCode = child.exitCode();
    for (const QByteArray& line : trace.readAll().split('\n'))
        if (!line.isEmpty())
            out.steps << QString::fromUtf8(line);
    return out;
}

namespace {

// A missing path is nullopt, so an absent file never compares equal to an empty one.
std::optional<QByteArray> at(const Snapshot& s, const QString& rel) {
    const auto it = s.find(rel);
    if (it == s.end())
        return std::nullopt;
    return it->second;
}

QString describe(const std::optional<QByteArray>& v) {
    if (!v)
        return QStringLiteral("absent");
    if (*v == kFolder)
        return QStringLiteral("a folder");
    return QString::number(v->size()) + QStringLiteral(" bytes");
}

QString suffixOf(const QString& rel) {
    return QFileInfo(rel).suffix().toLower();
}

} // namespace

// Example: a file of 100 bytes before and 120 after a whole save is broken if it now holds 60
// bytes, as a torn write leaves.
Verdict judge(const Snapshot& before, const Snapshot& after, const Snapshot& now,
              const Rules& rules) {
    Verdict v;
    // known is every path in either reference snapshot; suffixes are gathered from files only and
    // later mark extras that look like the program's own.
    QSet<QString> known, suffixes;
    for (const Snapshot* s : {&before, &after})
        for (const auto& [rel, bytes] : *s) {
            known.insert(rel);
            if (bytes != kFolder)
                suffixes.insert(suffixOf(rel));
        }
    for (const QString& rel : known) {
        const auto was = at(before, rel), will = at(after, rel), is = at(now, rel);
        if (is != was && is != will)
            v.broken << rel + QStringLiteral(": ") + describe(is) + QStringLiteral(", was ") +
                            describe(was) + QStringLiteral(", whole save ") + describe(will);
    }
    for (const QStringList& group : rules.groups) {
        QStringList oldOnes, newOnes;
        for (const QString& rel : group) {
            const auto was = at(before, rel), will = at(after, rel), is = at(now, rel);
            // A member the save leaves unchanged cannot show a mix. One matching neither side is
            // already reported by the loop above.
            if (was == will)
                continue;
            if (is == was)
                oldOnes << rel;
            else if (is == will)
                newOnes << rel;
        }
        if (!oldOnes.isEmpty() && !newOnes.isEmpty())
            v.broken << QStringLiteral("a mix: old ") + oldOnes.join(u' ') +
                            QStringLiteral(", new ") + newOnes.join(u' ');
    }
    for (const auto& [from, to] : rules.moved) {
        const auto content = at(before, from);
        // A source with no content before the save is not checked.
        if (content && at(now, from) != content && at(now, to) != content)
            v.broken << from + QStringLiteral(": lost, neither there nor at ") + to;
    }
    for (const QString& rel : rules.hidden) {
        const QFileInfo fi(rel);
        const QString list = fi.path() + QStringLiteral("/.hidden");
        // The check applies only when the folder exists now; a missing .hidden list counts as
        // empty.
        if (at(now, rel) && !at(now, list)
                                 .value_or(QByteArray())
                                 .split('\n')
                                 .contains(QFile::encodeName(fi.fileName())))
            v.broken << rel + QStringLiteral(": shown, not listed in ") + list;
    }
    for (const auto& [rel, bytes] : now) {
        if (known.contains(rel) || bytes == kFolder)
            continue;
        // A file the program would take for one of its own, or any extra file where the save
        // keeps nothing aside.
        if (rules.nothingAside || suffixes.contains(suffixOf(rel)))
            v.broken << rel + QStringLiteral(": left beside the files (") +
                            QString::number(bytes.size()) + QStringLiteral(" bytes)");
        else
            v.aside << rel;
    }
    return v;
}

} // namespace KillRun

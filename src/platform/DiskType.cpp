/*
 * Finds the file system type of the mount holding a folder and classifies it as fixed or not.
 * isFixedDisk asks fsTypeOf, which resolves the folder to a path and matches it against
 * /proc/self/mountinfo through fsTypeFromMountInfo. Only when that gives no name does it fall back
 * to statfs and the numeric type.
 */
#include "DiskType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/vfs.h>

namespace {

// Mount points in the table write blank, tab, line feed and backslash as "\ooo" octal escapes.
QString unescape(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // An escape needs three digits after the backslash; "\040" gives 32, a blank. A malformed
        // or out-of-range escape is copied as plain characters.
        if (c == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int v = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && v < 256) {
                out.append(char(v));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QFile::decodeName(out);
}

bool covers(const QString& mountPoint, const QString& path) {
    if (mountPoint == QLatin1String("/"))
        return path.startsWith(u'/');
    // A prefix must end at a separator, so mount "/mnt/a" covers "/mnt/a/x" but not "/mnt/ab".
    // path.at stays in range because equal paths are caught first.
    return path == mountPoint ||
           (path.startsWith(mountPoint) && path.at(mountPoint.size()) == u'/');
}

} // namespace

namespace DiskType {

bool isFixedFsName(const QString& fsType) {
    static const char* const removable[] = {"iso9660", "udf",   "nfs",        "nfs4", "cifs",
                                            "smb3",    "smbfs", "fuse.sshfs", "sshfs"};
    for (const char* name : removable)
        if (fsType.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

bool isFixedFsType(unsigned long fsType) {
    switch (fsType) {
    case 0x9660:     // ISO 9660
    case 0x15013346: // UDF
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFE534D42: // SMB2
    case 0xFF534D42: // CIFS
        return false;
    default:
        return true;
    }
}

QString fsTypeFromMountInfo(const QByteArray& mountInfo, const QString& path) {
    QString best;
    qsizetype bestLength = -1;
    for (const QByteArray& line : mountInfo.split('\n')) {
        // id parent major:minor root mount-point options [optional fields...] - type source ...
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 7)
            continue;
        // Optional fields start at index 6 and end at the "-" field; the type follows it.
        const qsizetype dash = fields.indexOf(QByteArray("-"), 6);
        if (dash < 0 || dash + 1 >= fields.size())
            continue;
        const QString mountPoint = unescape(fields[4]);
        // A shorter mount point loses, and an equal length wins, so a later line at the same point
        // replaces the earlier one.
        if (!covers(mountPoint, path) || mountPoint.size() < bestLength)
            continue;
        bestLength = mountPoint.size();
        best = QString::fromLatin1(fields[dash + 1]);
    }
    return best;
}

QString fsTypeOf(const QString& folder) {
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    const QFileInfo fi(folder);
    QString path = fi.canonicalFilePath();
    // A path that does not exist has no canonical form, so the cleaned absolute path is matched
    // instead.
    if (path.isEmpty())
        path = QDir::cleanPath(fi.absoluteFilePath());
    return fsTypeFromMountInfo(table.readAll(), path);
}

bool isFixedDisk(const QString& folder) {
    const QString type = fsTypeOf(folder);
    if (!type.isEmpty())
        return isFixedFsName(type);
    struct statfs st {};
    // A folder statfs cannot query counts as fixed.
    if (statfs(QFile::encodeName(folder).constData(), &st) != 0)
        return true;
    return isFixedFsType(static_cast<unsigned long>(st.f_type));
}

} // namespace DiskType

#include "DiskType.h"

#include <QFile>

#include <sys/vfs.h>

namespace DiskType {

bool isFixedFsType(unsigned long fsType) {
    switch (fsType) {
    case 0x9660:     // ISO 9660
    case 0x15013346: // UDF
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFE534D42: // SMB2
    case 0xFF534D42: // CIFS
    case 0x65735546: // FUSE (sshfs and other user-space mounts)
        return false;
    default:
        return true;
    }
}

bool isFixedDisk(const QString& folder) {
    struct statfs st {};
    if (statfs(QFile::encodeName(folder).constData(), &st) != 0)
        return true;
    return isFixedFsType(static_cast<unsigned long>(st.f_type));
}

} // namespace DiskType

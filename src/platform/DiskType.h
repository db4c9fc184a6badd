#pragma once

#include <QString>

// The start-up refuses optical discs and network file systems.
namespace DiskType {

// Classifies a statfs f_type value: false for ISO 9660, UDF, NFS, SMB/CIFS/SMB2 and FUSE
// (sshfs and other user-space mounts), true for every other file system.
bool isFixedFsType(unsigned long fsType);
// statfs of the folder; a folder that cannot be queried counts as fixed.
bool isFixedDisk(const QString& folder);

} // namespace DiskType

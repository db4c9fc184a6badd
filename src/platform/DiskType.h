#pragma once

#include <QByteArray>
#include <QString>

// The start-up refuses optical discs and network file systems.
namespace DiskType {

// Classifies a file system type name as the mount table gives it: false for iso9660, udf, nfs,
// nfs4, cifs, smb3, smbfs, fuse.sshfs and sshfs; true for every other one (fuseblk, under which
// NTFS partitions are mounted, is a fixed disk).
bool isFixedFsName(const QString& fsType);
// Classifies a statfs f_type value, for when the mount table cannot be read: false for ISO 9660,
// UDF, NFS and SMB/CIFS/SMB2; true for every other value. FUSE counts as fixed, since its one
// number stands for sshfs and NTFS partitions alike.
bool isFixedFsType(unsigned long fsType);

// The file system type of the mount that holds the absolute path, from the text of a
// /proc/self/mountinfo table: the mount with the longest mount point that is a prefix of the
// path (the later of two at the same point). Empty when no line fits.
QString fsTypeFromMountInfo(const QByteArray& mountInfo, const QString& path);
// The file system type of the folder's mount, from /proc/self/mountinfo; empty when unknown.
QString fsTypeOf(const QString& folder);

// The folder's mount classified by its type name; statfs when the mount table cannot be read;
// a folder that cannot be queried at all counts as fixed.
bool isFixedDisk(const QString& folder);

} // namespace DiskType

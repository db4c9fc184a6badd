/*
 * Checks how the disk under a library path is judged, by file-system name, by statfs magic number,
 * and by the mount-table line holding the path. Local and in-memory file systems count as fixed,
 * optical and network ones do not, and a folder that does not exist still counts as fixed.
 */
#include "DiskType.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(DiskType, ClassifiesFileSystemNames) {
    // FUSE counts as fixed as fuseblk but not as fuse.sshfs, so the name tells apart what the
    // shared magic number below cannot.
    const std::pair<const char*, bool> cases[] = {
        {"ext4", true},     {"btrfs", true},    {"xfs", true},    {"vfat", true},
        {"fuseblk", true},  {"ntfs3", true},    {"tmpfs", true},  {"overlay", true},
        {"iso9660", false}, {"udf", false},     {"nfs", false},   {"nfs4", false},
        {"cifs", false},    {"smb3", false},    {"smbfs", false}, {"fuse.sshfs", false},
        {"sshfs", false},   {"ISO9660", false},
    };
    for (const auto& [name, fixed] : cases)
        EXPECT_EQ(DiskType::isFixedFsName(QString::fromLatin1(name)), fixed) << name;
}

TEST(DiskType, ClassifiesStatfsNumbers) {
    const std::pair<unsigned long, bool> cases[] = {
        {0xEF53, true},     // ext2/3/4
        {0x9123683E, true}, // btrfs
        {0x65735546, true}, // FUSE: sshfs and NTFS share it, so it may not refuse
        {0x9660, false},    {0x15013346, false}, {0x6969, false},
        {0x517B, false},    {0xFE534D42, false}, {0xFF534D42, false},
    };
    for (const auto& [type, fixed] : cases)
        EXPECT_EQ(DiskType::isFixedFsType(type), fixed) << std::hex << type;
}

TEST(DiskType, FindsTheMountOfAPathInTheMountTable) {
    // Lines follow the mount-info layout: the mount point is the fifth field, with a space written
    // as \040, and the type is the first field after the lone "-", however many optional fields
    // come before it.
    const QByteArray table = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                             "30 22 0:25 / /media/cd rw shared:5 - iso9660 /dev/sr0 ro\n"
                             "31 22 8:17 / /media/win rw shared:6 master:2 - fuseblk /dev/sdb1 rw\n"
                             "32 22 0:40 / /mnt/net\\040share rw - cifs //srv/share rw\n"
                             "33 22 0:41 / /home/u/remote rw - fuse.sshfs u@host: rw\n"
                             "34 22 0:42 / /mnt/over rw - ext4 /dev/sdc1 rw\n"
                             "35 34 0:43 / /mnt/over rw - nfs4 srv:/x rw\n"
                             "garbage line\n";
    // A path takes the type of the longest mount point that is itself or a parent folder of it;
    // /home/u/library has only "/" and so reads ext4.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/library", "ext4"},
        {"/media/cd", "iso9660"},
        {"/media/cd/01,Каталог", "iso9660"},
        {"/media/cdrom", "ext4"}, // a prefix of the name is not a parent folder
        {"/media/win/Lib", "fuseblk"},
        {"/mnt/net share/lib", "cifs"},
        {"/home/u/remote/a/b", "fuse.sshfs"},
        {"/mnt/over/lib", "nfs4"}, // the later mount hides the earlier one
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(DiskType::fsTypeFromMountInfo(table, QString::fromUtf8(path)),
                  QString::fromLatin1(type))
            << path;
    // A table with no usable line gives an empty type.
    EXPECT_EQ(DiskType::fsTypeFromMountInfo("nonsense\n", QStringLiteral("/x")), QString());
}

TEST(DiskType, TheWorkingFolderIsAFixedDisk) {
    EXPECT_FALSE(DiskType::fsTypeOf(QDir::tempPath()).isEmpty());
    EXPECT_TRUE(DiskType::isFixedDisk(QDir::tempPath()));
    EXPECT_TRUE(DiskType::isFixedDisk(QStringLiteral("/no/such/folder")));
}

} // namespace

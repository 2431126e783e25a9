/*
 * Builds a folder closed to new entries around a file open to writing; the file is written first,
 * since the locked folder would refuse it.
 */
#include "LockedFolder.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>

namespace
{
// Execute stays set so that the file inside can still be reached by its path.
const auto Locked = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
const auto AnyoneWrites = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
} // namespace

LockedFolder::LockedFolder(const QString& folder, const QString& name, int earlierBytes)
    : m_folder(folder), m_filePath(folder + '/' + name)
{
    if (!QDir().mkdir(folder))
        return;
    m_earlier = placeEarlierFile(m_filePath, earlierBytes);
    // The probe must fail to open: a process that permissions do not bind, such as root, creates
    // it and leaves m_ready false.
    m_ready = !m_earlier.isEmpty() && QFile::setPermissions(m_filePath, AnyoneWrites) &&
              QFile::setPermissions(folder, Locked) && !QFile(folder + "/probe").open(QIODevice::WriteOnly);
}

LockedFolder::~LockedFolder()
{
    QFile::setPermissions(m_folder, Locked | QFileDevice::WriteOwner);
}

void LockedFolder::unlocked(const std::function<void()>& change)
{
    QFile::setPermissions(m_folder, Locked | QFileDevice::WriteOwner);
    change();
    QFile::setPermissions(m_folder, Locked);
}

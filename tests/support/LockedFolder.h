#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// A folder that takes no new file (mode 0555) holding an earlier file that
// anyone may write (mode 0666), for as long as it lives: a user without root
// writes an output there in place. Unlocked again when it goes, so that its
// temporary parent can be removed.
class LockedFolder
{
public:
    // Makes `folder` with an earlier file `name` of `earlierBytes` (see
    // placeEarlierFile) and locks it.
    LockedFolder(const QString& folder, const QString& name, int earlierBytes = 10000);
    ~LockedFolder();
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    // Made, and refusing a new file to this process: without that the row
    // shows nothing.
    bool ready() const { return m_ready; }
    QString filePath() const { return m_filePath; }
    QByteArray earlier() const { return m_earlier; }
    // Does `change` in the folder, unlocked for that moment.
    void unlocked(const std::function<void()>& change);

private:
    QString m_folder;
    QString m_filePath;
    QByteArray m_earlier;
    bool m_ready = false;
};

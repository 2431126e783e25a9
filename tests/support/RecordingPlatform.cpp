#include "RecordingPlatform.h"

RecordingPlatform::RecordingPlatform() : m_previous(Platform::instance())
{
    Platform::setInstance(this);
}

// A test's own platform inside a fixture's gives the fixture's back, never
// the desktop's, which would reach the network for updates.
RecordingPlatform::~RecordingPlatform()
{
    Platform::setInstance(m_previous);
}

bool RecordingPlatform::showTextFile(const QString& path)
{
    shownFiles.append(path);
    return true;
}

bool RecordingPlatform::showDataFile(const QString& path)
{
    shownDataFiles.append(path);
    return true;
}

bool RecordingPlatform::openUrl(const QUrl& url)
{
    openedUrls.append(url);
    return true;
}

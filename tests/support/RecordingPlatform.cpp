#include "RecordingPlatform.h"

RecordingPlatform::RecordingPlatform()
{
    Platform::setInstance(this);
}

RecordingPlatform::~RecordingPlatform()
{
    Platform::setInstance(nullptr);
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

#include "RecordingPlatform.h"

RecordingPlatform::RecordingPlatform() { Platform::setInstance(this); }

RecordingPlatform::~RecordingPlatform() { Platform::setInstance(nullptr); }

bool RecordingPlatform::showTextFile(const QString& path)
{
    shownFiles.append(path);
    return true;
}

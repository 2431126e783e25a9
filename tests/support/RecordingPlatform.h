#pragma once

#include "DesktopPlatform.h"

#include <QStringList>

// The desktop platform with the outside world cut off: text files and
// addresses are recorded instead of shown, the update address is whatever the test sets
// and the update check is off unless the test turns it on.
class RecordingPlatform : public DesktopPlatform
{
public:
    RecordingPlatform(); // installs itself
    ~RecordingPlatform() override;

    bool showTextFile(const QString& path) override;
    bool showDataFile(const QString& path) override;
    bool openUrl(const QUrl& url) override;
    QUrl updateCheckUrl() const override { return updateUrl; }
    bool updateCheckEnabled() const override { return updateEnabled; }

    QStringList shownFiles;
    QStringList shownDataFiles;
    QList<QUrl> openedUrls;
    QUrl updateUrl = QUrl("http://127.0.0.1:1/Corvane/v1/Versions");
    bool updateEnabled = false;

private:
    Platform* m_previous;
};

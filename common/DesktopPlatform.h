#pragma once

#include "Platform.h"

#include <QStringList>

// The production platform: resources beside the executable, samples copied in
// process, text files shown with the desktop's default opener (or the
// program's own viewer where the desktop has none), and the update
// service address and switch taken from the settings store.
class DesktopPlatform : public Platform
{
public:
    QString resourceFolder() const override;
    int copySamples(const QString& targetFolder) override;
    bool showTextFile(const QString& path) override;
    bool showDataFile(const QString& path) override;
    bool openUrl(const QUrl& url) override;
    QUrl updateCheckUrl() const override;
    bool updateCheckEnabled() const override;

    // The resource folder of a program in `applicationFolder`: inside an
    // application bundle (".../Contents/MacOS") the bundle's "Resources"
    // folder, elsewhere the application folder itself.
    static QString bundleResourceFolder(const QString& applicationFolder);
    // The sample files copied at start, in the order they are copied.
    static const QStringList& sampleFiles();

    // Settings-store keys (group "UpdateCheck") and the built-in address.
    static const char* const UpdateUrlKey;
    static const char* const UpdateEnabledKey;
    static const char* const DefaultUpdateUrl;

protected:
    // The desktop's opener for a file or address; false when there is none.
    virtual bool openWithDesktop(const QUrl& url);

private:
    // A regular file in the desktop's opener or the program's viewer; false,
    // without opening it, for anything else.
    bool showFile(const QString& path);
};

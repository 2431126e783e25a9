#pragma once

#include <QString>
#include <QUrl>

// The program's contact with the desktop and the place it was installed in:
// where its own data files lie, copying the samples, showing a text file to
// the user and the address of the update service. Tests install a recording
// implementation.
class Platform
{
public:
    virtual ~Platform();

    // Folder holding the sample projects, "Changelog.txt" and "License.txt":
    // the bundle's "Resources" folder when the program runs inside an
    // application bundle, else the program's own folder, unless the
    // environment variable CORVANE_RESOURCE_DIR names another.
    virtual QString resourceFolder() const = 0;
    // Copies the sample files of the resource folder into `targetFolder`
    // (created when missing), replacing copies that differ. Returns the
    // number of files copied.
    virtual int copySamples(const QString& targetFolder) = 0;
    // Shows a text file in the desktop's viewer or, when the desktop has none,
    // in a plain viewer of the program; false when neither could show it.
    virtual bool showTextFile(const QString& path) = 0;
    // Shows a data file the same way, its lines decoded as the data readers
    // decode them, so that a "°C" of a logger's header reads as such.
    virtual bool showDataFile(const QString& path) = 0;
    // Opens an address outside the program (a web page) in the desktop's browser.
    virtual bool openUrl(const QUrl& url) = 0;
    // Address of the update service (scheme, host and port); the update
    // check asks it for its version list.
    virtual QUrl updateCheckUrl() const = 0;
    // False when the user (or a test) switched the update check off.
    virtual bool updateCheckEnabled() const = 0;

    static Platform* instance();
    static void setInstance(Platform* platform);
};

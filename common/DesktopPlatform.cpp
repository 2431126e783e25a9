/*
 * Finds the program's resources, copies the sample files to a folder of the user's, opens files
 * and links with the desktop, and reads the update check's settings. Files for display all pass
 * through showFile(), which falls back to the built-in viewer, whereas links have no fallback.
 */
#include "DesktopPlatform.h"

#include "RegularFile.h"
#include "TextFileViewer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

// The keys under which the user's choices are stored: renaming one makes the program read the
// default instead of a saved value.
const char* const DesktopPlatform::UpdateUrlKey = "UpdateCheck/Url";
const char* const DesktopPlatform::UpdateEnabledKey = "UpdateCheck/Enabled";
const char* const DesktopPlatform::DefaultUpdateUrl = "https://updates.corvane.example";

QString DesktopPlatform::resourceFolder() const
{
    // The environment variable wins over the location of the program; set but empty, it counts as
    // not set.
    const QByteArray overridden = qgetenv("CORVANE_RESOURCE_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(overridden));
    return bundleResourceFolder(QCoreApplication::applicationDirPath());
}

QString DesktopPlatform::bundleResourceFolder(const QString& applicationFolder)
{
    // In a macOS bundle, "Contents/MacOS" becomes "Contents/Resources". The last match is taken,
    // so a folder of that name higher up the path does not matter. Without a match the program's
    // own folder is used.
    const int at = applicationFolder.lastIndexOf(QLatin1String("MacOS"));
    return at < 0 ? applicationFolder : applicationFolder.left(at) + QLatin1String("Resources");
}

const QStringList& DesktopPlatform::sampleFiles()
{
    static const QStringList names{"sample1.jxw",
                                   "sample1.csv",
                                   "sample2.jxw",
                                   "sample2.csv",
                                   "sample3.jxw",
                                   "sample3.csv",
                                   "sample4.jxw",
                                   "sample4.csv",
                                   "sample5.jxw",
                                   "sample5.bin",
                                   "sample5.csv",
                                   "sample5_2.csv",
                                   "sample6_field.csv",
                                   "sample6_nonqelt.txt",
                                   "sample6_psychrometer.csv",
                                   "sample6.jxw",
                                   "sample7_dynagage.csv",
                                   "sample7_dynagage_diameter.txt",
                                   "sample7_dynagage.jxw",
                                   "sample8_tdp_diameter.txt",
                                   "sample8_tdp.csv",
                                   "sample8_tdp.jxw"};
    return names;
}

namespace
{
bool sameContents(const QString& a, const QString& b)
{
    QFile first(a), second(b);
    // Comparing sizes first spares reading files that cannot be equal. A target that does not
    // exist fails to open, so it counts as different and gets copied.
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) ||
        !second.open(QIODevice::ReadOnly))
        return false;
    return first.readAll() == second.readAll();
}
} // namespace

int DesktopPlatform::copySamples(const QString& targetFolder)
{
    QDir source(resourceFolder());
    if (!source.exists() || !QDir().mkpath(targetFolder))
        return 0;
    int copied = 0;
    // Only the samples: the resource folder may be the program's own folder.
    for (const QString& name : sampleFiles()) {
        if (!QFile::exists(source.filePath(name)))
            continue;
        const QString target = targetFolder + "/" + name;
        // A copy equal to the shipped file is kept; any other, whatever its
        // size or date, is replaced, so the samples always are as shipped.
        if (sameContents(source.filePath(name), target))
            continue;
        // QFile::copy() does not overwrite an existing file, so the old one has to go first. Where
        // no target exists yet, the failed removal has no effect.
        QFile::remove(target);
        if (QFile::copy(source.filePath(name), target))
            ++copied;
    }
    // Counts only the files written now, so 0 can also mean that the samples were already in
    // place.
    return copied;
}

bool DesktopPlatform::showTextFile(const QString& path)
{
    return showFile(path);
}

bool DesktopPlatform::showDataFile(const QString& path)
{
    return showFile(path);
}

bool DesktopPlatform::showFile(const QString& path)
{
    // A desktop editor would wait on a pipe as the program would: only a
    // regular file goes to either.
    if (RegularFile::isSpecial(path))
        return false;
    // A desktop without an opener (a bare X server, a container) would show
    // nothing at all.
    if (openWithDesktop(QUrl::fromLocalFile(path)))
        return true;
    // Reached only when the desktop did not accept the file; the result then tells whether the
    // viewer opened.
    return TextFileViewer::showFile(path) != nullptr;
}

bool DesktopPlatform::openUrl(const QUrl& url)
{
    return openWithDesktop(url);
}

bool DesktopPlatform::openWithDesktop(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QUrl DesktopPlatform::updateCheckUrl() const
{
    // Read afresh on each call, so a changed setting counts from the next check on. A default
    // QSettings depends on the organization and application names being set beforehand.
    QSettings settings;
    return QUrl(settings.value(UpdateUrlKey, QString::fromLatin1(DefaultUpdateUrl)).toString());
}

bool DesktopPlatform::updateCheckEnabled() const
{
    QSettings settings;
    return settings.value(UpdateEnabledKey, true).toBool();
}

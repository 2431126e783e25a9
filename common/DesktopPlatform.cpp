#include "DesktopPlatform.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

const char* const DesktopPlatform::UpdateUrlKey = "UpdateCheck/Url";
const char* const DesktopPlatform::UpdateEnabledKey = "UpdateCheck/Enabled";
const char* const DesktopPlatform::DefaultUpdateUrl = "https://updates.corvane.example/Corvane/v1/Versions";

QString DesktopPlatform::resourceFolder() const
{
    const QByteArray overridden = qgetenv("CORVANE_RESOURCE_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(overridden));
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../Resources");
}

int DesktopPlatform::copySamples(const QString& targetFolder)
{
    QDir source(resourceFolder());
    if (!source.exists() || !QDir().mkpath(targetFolder))
        return 0;
    int copied = 0;
    const QStringList names = source.entryList(QDir::Files);
    for (const QString& name : names) {
        // Only the samples; the change log and licence stay in the resource folder.
        if (name == "Changelog.txt" || name == "License.txt")
            continue;
        const QString target = targetFolder + "/" + name;
        const QFileInfo from(source.filePath(name)), to(target);
        if (to.exists() && to.size() == from.size() && to.lastModified() >= from.lastModified())
            continue;
        QFile::remove(target);
        if (QFile::copy(from.filePath(), target))
            ++copied;
    }
    return copied;
}

bool DesktopPlatform::showTextFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QUrl DesktopPlatform::updateCheckUrl() const
{
    QSettings settings;
    return QUrl(settings.value(UpdateUrlKey, QString::fromLatin1(DefaultUpdateUrl)).toString());
}

bool DesktopPlatform::updateCheckEnabled() const
{
    QSettings settings;
    return settings.value(UpdateEnabledKey, true).toBool();
}

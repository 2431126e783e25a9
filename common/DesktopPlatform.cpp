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
const char* const DesktopPlatform::DefaultUpdateUrl = "https://updates.corvane.example";

QString DesktopPlatform::resourceFolder() const
{
    const QByteArray overridden = qgetenv("CORVANE_RESOURCE_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(overridden));
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../Resources");
}

namespace
{
bool sameContents(const QString& a, const QString& b)
{
    QFile first(a), second(b);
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
    const QStringList names = source.entryList(QDir::Files);
    for (const QString& name : names) {
        // Only the samples; the change log and licence stay in the resource folder.
        if (name == "Changelog.txt" || name == "License.txt")
            continue;
        const QString target = targetFolder + "/" + name;
        // A copy equal to the shipped file is kept; any other, whatever its
        // size or date, is replaced, so the samples always are as shipped.
        if (sameContents(source.filePath(name), target))
            continue;
        QFile::remove(target);
        if (QFile::copy(source.filePath(name), target))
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

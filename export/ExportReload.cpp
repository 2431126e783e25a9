#include "ExportReload.h"

#include "CsvExport.h"
#include "ExportContext.h"
#include "File.h"
#include "Files.h"
#include "Globals.h"
#include "Prompts.h"
#include "Settings.h"

#include <QBuffer>
#include <QCoreApplication>

namespace
{
// The exported sensor's periods, through their stored form, so that the
// target owns copies of its own.
void copyPeriods(Settings* source, Settings* target)
{
    QByteArray text = source->periods.stream().toUtf8();
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    const QString dateFormat = g_fileDateFormat;
    const QString timeFormat = g_fileTimeFormat;
    g_fileDateFormat = QLatin1String(ProjectDateFormat);
    g_fileTimeFormat = QLatin1String(ProjectTimeFormat);
    target->periods.parse(&buffer);
    g_fileDateFormat = dateFormat;
    g_fileTimeFormat = timeFormat;
}
} // namespace

File* ExportReload::addAndLoad(const QString& path, const QString& boxTitle, const ExportContext& context)
{
    Files* files = Files::instance();
    if (files->exists(path)) {
        Prompts::instance()->warning(
            boxTitle, QCoreApplication::translate("ExportReload",
                                                  "Could not load the file. It is already loaded.\n\n%1")
                          .arg(path));
        return nullptr;
    }
    File* file = files->add(path);
    if (!file->load()) {
        // The entry stays in the project, as a failed load of any file does,
        // and is shown so that the user can remove it.
        if (context.fileAdded)
            context.fileAdded(path);
        return nullptr;
    }
    return file;
}

Settings* ExportReload::reloadedSensor(const File* file, const QString& exportedName)
{
    if (Settings* named = file->sensorSettings(exportedName))
        return named;
    return file->sensorSettingsList.size() == 1 ? file->sensorSettingsList.first() : nullptr;
}

void ExportReload::copyProperties(Settings* source, Settings* target)
{
    const QString ownDataFile = target->dataFileName;
    const QString ownName = target->sensorName;
    // The target's own periods go; the copy's period pointers are the
    // source's and are replaced below without being deleted.
    target->periods.init();
    *target = *source;
    target->dataFileName = ownDataFile;
    target->sensorName = ownName;
    target->clearDataFilters();
    target->periods = Periods();
}

bool ExportReload::reload(const QString& path, const CsvExport& csv, const QString& boxTitle,
                          const ExportContext& context)
{
    File* file = addAndLoad(path, boxTitle, context);
    if (!file)
        return false;
    Settings* source = csv.settings();
    if (Settings* target = reloadedSensor(file, source->sensorName)) {
        copyProperties(source, target);
        csv.adaptReloaded(target);
        target->updateSizes();
        copyPeriods(source, target);
    }
    file->calculate();
    if (context.fileAdded)
        context.fileAdded(path);
    return true;
}

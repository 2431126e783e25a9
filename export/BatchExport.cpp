/*
 * Resolves item paths to a sensor's settings and data, and hands each complete pair to a writer
 * while counting them.
 */
#include "BatchExport.h"

#include "File.h"
#include "Files.h"

bool BatchExport::sensorOf(const QString& itemPath, Settings** settings, DataContainer** data)
{
    const QStringList parts = itemPath.split('@', Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return false;
    File* file = Files::instance()->file(parts.at(1));
    if (!file)
        return false;
    *settings = file->sensorSettings(parts.at(0));
    *data = file->sensorData(parts.at(0));
    return *settings && *data;
}

int BatchExport::run(const QStringList& itemPaths, const Writer& writer)
{
    int written = 0;
    for (const QString& itemPath : itemPaths) {
        // Looked up one by one: an earlier reload may have added files.
        Settings* settings = nullptr;
        DataContainer* data = nullptr;
        if (!sensorOf(itemPath, &settings, &data))
            continue;
        writer(settings, data);
        ++written;
    }
    return written;
}

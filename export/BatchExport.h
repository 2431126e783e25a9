#pragma once

#include <QStringList>

#include <functional>

class DataContainer;
class Settings;

// Runs one export over several sensors selected together in the Files window,
// one file per sensor, through the single export's writer. The selection is
// taken as item paths before the first file is written, so a reload that
// rebuilds the Files tree midway changes nothing in the batch.
class BatchExport
{
public:
    using Writer = std::function<void(Settings*, DataContainer*)>;

    // The sap-flow sensor an item path names: exactly "sensor name@data file
    // path", a file of the project, and a sensor of that name with settings
    // and data. False for a data file item, a series or group item and for a
    // name or path holding "@".
    static bool sensorOf(const QString& itemPath, Settings** settings, DataContainer** data);

    // Calls `writer` for each item path that names a sensor, in order, and
    // passes the others over without a message; the number of sensors written.
    static int run(const QStringList& itemPaths, const Writer& writer);
};

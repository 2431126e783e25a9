#pragma once

#include <QString>

class CsvExport;
class File;
class Settings;
struct ExportContext;

// Loads a written export back into the project as a new data file whose
// sensor takes the exported sensor's properties and periods. The data filters
// were applied to the written values and are not copied; the new sensor keeps
// its own data file name, so it reads the exported file, not the original.
class ExportReload
{
public:
    // False when the path is already in the project or the file did not load.
    static bool reload(const QString& path, const CsvExport& csv, const QString& boxTitle,
                       const ExportContext& context);

    // Adds the written file to the project and loads it; null when the path is
    // already in the project (after a warning) or the file did not load.
    static File* addAndLoad(const QString& path, const QString& boxTitle, const ExportContext& context);
    // The sensor of a reloaded export that takes the exported sensor's
    // properties: the one of that name, else the file's only sap-flow sensor
    // (an export holds one sensor, whose name a reader may give back changed,
    // "UnknownSensor" for an unnamed one); null when neither is there.
    static Settings* reloadedSensor(const File* file, const QString& exportedName);
    // The target becomes a copy of the source's properties without its data
    // filters, keeping its own data file and sensor name (the ones its file
    // gives, by which it is read again); its own periods are deleted and it is
    // left with an empty period list for the caller to fill.
    static void copyProperties(Settings* source, Settings* target);
};

#pragma once

#include <QString>

class CsvExport;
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
};

#pragma once

#include <QString>

class CsvExport;
struct ExportContext;

// Runs one comma-separated export from start to end: recalculates the
// exported sensor, proposes a file name in the export folder, asks for the
// file, writes it with a progress dialog, reports a file that cannot be
// written and, when asked to, loads the written file back into the project.
class ExportRunner
{
public:
    enum class ReloadAnswer { Cancel, ExportOnly, ExportAndReload };

    // The question the signal and uncorrected-velocity exports ask first.
    // With a refusal (why the file cannot be loaded back) no reload is
    // offered: the refusal is shown with OK, which exports only, and Cancel.
    static ReloadAnswer askReload(const QString& title, const QString& text,
                                  const QString& refusal = QString());

    // The written file's path; empty when nothing was written (no data file,
    // no current period, cancelled dialog, refused or failed write). A reload
    // the export refuses is reported before the file dialog and not done.
    static QString run(CsvExport& csv, const ExportContext& context, bool reload = false);

    // Whether `path` names one of the project's data files (either of two
    // names of one file counts).
    static bool isProjectDataFile(const QString& path);
    // "Cannot write file: ..." under the export's box title.
    static void cannotWrite(const QString& title, const QString& path, const QString& reason);
    // The reason given when the chosen file is a data file of the project.
    static QString dataFileReason();

private:
    // A chosen file that is a data file of the project, or the exported
    // sensor's own, would lose its measurements.
    static bool isDataFile(const QString& path, const CsvExport& csv);
};

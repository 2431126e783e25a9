/*
 * Takes one export from the recalculation to the finished file and, when asked, back into the
 * project. run() keeps a fixed order: recalculate, test whether a reload is possible, ask for the
 * path, refuse data files of the project, write, commit, reload. Each early exit returns an empty
 * path, and no file is opened before its path has passed isDataFile(). askReload() is not part of
 * run(); its answer tells cancelling, exporting and exporting with a reload apart.
 */
#include "ExportRunner.h"

#include "CsvExport.h"
#include "DataContainer.h"
#include "ExportContext.h"
#include "ExportReload.h"
#include "ExportText.h"
#include "File.h"
#include "Files.h"
#include "OutputFile.h"
#include "Progress.h"
#include "Prompts.h"
#include "RegularFile.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace
{
QString tr(const char* text)
{
    return QCoreApplication::translate("ExportRunner", text);
}

// Two names of one file: the canonical path when the file exists.
QString fileIdentity(const QString& path)
{
    const QFileInfo info(path);
    // Resolves links and dots, but is empty for a file that does not exist yet; the absolute path
    // then stands in, so that a new file can be compared as well.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
} // namespace

ExportRunner::ReloadAnswer ExportRunner::askReload(const QString& title, const QString& text,
                                                   const QString& refusal)
{
    // With a refusal only two outcomes are left: OK exports without a reload, any other button
    // cancels.
    if (!refusal.isEmpty()) {
        const Prompts::Button button = Prompts::instance()->information(
            title, text + "\n\n" + refusal, QString(), Prompts::Ok | Prompts::Cancel, Prompts::Ok);
        return button == Prompts::Ok ? ReloadAnswer::ExportOnly : ReloadAnswer::Cancel;
    }
    const QString question =
        text + "\n\n" +
        tr("Do you want to automatically load the exported file again?\n\nWood and sensor properties will "
           "also be copied. Data filters are applied when exporting and will not be copied.");
    switch (Prompts::instance()->question(title, question, Prompts::Yes | Prompts::No | Prompts::Cancel,
                                          Prompts::Yes)) {
    case Prompts::Yes:
        return ReloadAnswer::ExportAndReload;
    case Prompts::No:
        return ReloadAnswer::ExportOnly;
    // Any answer other than Yes and No counts as Cancel.
    default:
        return ReloadAnswer::Cancel;
    }
}

bool ExportRunner::isDataFile(const QString& path, const CsvExport& csv)
{
    // The sensor's own file is compared separately, so it is refused even when the project's list
    // does not hold it.
    return fileIdentity(csv.settings()->dataFileName) == fileIdentity(path) || isProjectDataFile(path);
}

bool ExportRunner::isProjectDataFile(const QString& path)
{
    const QString chosen = fileIdentity(path);
    for (const File* file : qAsConst(Files::instance()->files))
        if (fileIdentity(file->fileName) == chosen)
            return true;
    return false;
}

QString ExportRunner::dataFileReason()
{
    return tr("It is a data file of the project and is left as it is");
}

void ExportRunner::cannotWrite(const QString& title, const QString& path, const QString& reason)
{
    Prompts::instance()->warning(title, tr("Cannot write file: \n\"%1\"\n%2.").arg(path, reason));
}

QString ExportRunner::run(CsvExport& csv, const ExportContext& context, bool reload)
{
    Settings* settings = csv.settings();
    DataContainer* data = csv.data();
    if (!settings || !data || settings->dataFileName.isEmpty())
        return QString();
    const ExportWords words = csv.words();
    // Each progress ends before the next prompt: a progress dialog left open
    // would stay on top of the file dialog.
    {
        ProgressScope progress(words.progressLabel, 0, 1, words.progressTitle);
        if (context.recalculate)
            context.recalculate(settings, data);
    }
    // The period gives the dates of the proposed file name; without one the export ends before any
    // dialog asks for a file.
    const Period* period = settings->periods.current();
    if (!period)
        return QString();
    // Said before anything is written: the file will not be loaded back.
    if (reload && csv.reloadable()) {
        // This fetches the series, so it has to follow the recalculation. A refusal only turns the
        // reload off, and the export goes on.
        const QString refusal = csv.reloadProblem();
        if (!refusal.isEmpty()) {
            Prompts::instance()->information(words.boxTitle, refusal);
            reload = false;
        }
    }

    const QString path = Prompts::instance()->saveFileName(
        words.dialogTitle,
        ExportText::proposedPath(*context.exportFolder, settings->sensorName, words, period),
        tr("Text files( *.csv )"));
    if (path.isEmpty())
        return QString();
    *context.exportFolder = QFileInfo(path).absolutePath();

    // Has to come before the file is opened for writing. The folder is already remembered here,
    // even if the file is then refused.
    if (isDataFile(path, csv)) {
        cannotWrite(words.boxTitle, path, dataFileReason());
        return QString();
    }
    OutputFile file(path);
    QString error;
    if (!RegularFile::openForWriting(&file, &error, QIODevice::Text)) {
        cannotWrite(words.boxTitle, path, error);
        return QString();
    }
    ProgressScope progress(words.progressLabel, 0, 1, words.progressTitle);
    const bool written = csv.write(&file, progress.operator->());
    // Ended before the commit, so that the progress dialog does not stay open over a warning.
    progress.finish();
    // The commit is told whether the device took every write; when it fails, the reason is shown
    // and no path is returned.
    if (!RegularFile::commit(&file, &error, written)) {
        cannotWrite(words.boxTitle, path, error);
        return QString();
    }

    // The path is returned whether or not the reload succeeds, since the file itself is written by
    // now.
    if (reload && csv.reloadable())
        ExportReload::reload(path, csv, words.boxTitle, context);
    return path;
}

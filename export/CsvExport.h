#pragma once

#include "ExportWords.h"

#include <QString>

class DataContainer;
class ExportStream;
class Progress;
class QIODevice;
class Settings;

// One comma-separated file written for one sap-flow sensor, given as its
// Settings and DataContainer. A subclass says what the file holds (its header
// and one row per time stamp or day); ExportRunner does what every export
// shares (recalculation, file dialog, progress, failures, reload), so any
// pair can be exported: the current sensor or each sensor of a batch.
class CsvExport
{
public:
    CsvExport(Settings* settings, DataContainer* data);
    virtual ~CsvExport();
    CsvExport(const CsvExport&) = delete;
    CsvExport& operator=(const CsvExport&) = delete;

    Settings* settings() const { return m_settings; }
    DataContainer* data() const { return m_data; }

    virtual ExportWords words() const = 0;

    // Takes the series out of the store once, after the recalculation.
    virtual void fetch() = 0;
    virtual void writeHeader(ExportStream& out) = 0;
    virtual int rowCount() const = 0;
    virtual void writeRow(ExportStream& out, int row) = 0;

    // The reports move the progress on every row; the signal files on every
    // hundredth of their rows.
    virtual bool progressOnEveryRow() const { return false; }

    // Whether a file that starts with `header` is written in UTF-8. Reports
    // are, so that every character of the locale's dates and times survives.
    // A file that is read back (every signal file, merged ones too) is
    // written in ISO 8859-1 where each line of its header reads back from it
    // as written, so that it stays as it always was, and in UTF-8 otherwise:
    // the readers take a line that is valid UTF-8 as UTF-8 (TextEncoding).
    // Its rows hold numbers and fixed-form dates alone.
    virtual bool writesUtf8(const QString& header) const;
    // Writes the header to a stream that holds nothing yet and sets the
    // stream's encoding for the whole file by writesUtf8(); the merge writes
    // its header with it too.
    void writeFileStart(ExportStream& out);

    // Whether the written file can be loaded back; a non-empty refusal is
    // shown in place of the reload.
    virtual bool reloadable() const { return false; }
    virtual QString reloadRefusal() const { return QString(); }
    // The refusal, or, when the export itself has none, too few rows: every
    // reader wants two measurements. Fetches the series to count the rows.
    QString reloadProblem();
    // Adjusts the settings a reloaded sensor got from the exported one.
    virtual void adaptReloaded(Settings* target) const;

    // Fetches and writes the whole file to an open device, the progress (when
    // given) moved as the export's rule says. False when the device refused a write.
    bool write(QIODevice* device, Progress* progress = nullptr);

    // Whether the progress value is set before row `row` of `rows`.
    static bool progressStep(int row, int rows, bool everyRow);

private:
    // The header as the file holds it, made once.
    QString headerText();

    Settings* m_settings;
    DataContainer* m_data;
};

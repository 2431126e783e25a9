#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class CsvExport;
class DataContainer;
class Settings;
class QIODevice;
class Progress;
struct ExportContext;

// One selected item of the Files tree as the merge reads it.
struct MergeItem {
    QString text;           // the sensor name
    bool hasParent = false; // a sensor item has its data file item as parent
    QString parentFilePath; // the first line of the parent's tool tip
};

// Writes the signals of one sensor found in several data files (successive
// downloads of one logger) into one file: the rows of each file's sensor in the
// order of the files' first time stamps, optionally loaded back as one sensor
// whose period spans every source and whose properties come from the source the
// user chooses. HRM-velocity sensors with an instrument name and two positions
// get the meter's layout, the others the generic layout; Dynagage and TDP sensors are refused.
// Nothing is recalculated: each source is written as it is shown.
class MergedSignalsExport
{
public:
    enum class Layout { Instrument, Generic };

    struct Source {
        QString path; // its data file
        Settings* settings = nullptr;
        DataContainer* data = nullptr;
        QDateTime first; // of the whole data, not of the current period
        QDateTime last;
        QString label; // path + " (" + first date + "-" + last date + ")"
    };

    // The layout for a selection: generic unless the first item's sensor is an
    // HRM-velocity sensor with an instrument name and exactly two positions.
    // False, after a message, when that sensor cannot be found.
    static bool chooseLayout(const QList<MergeItem>& items, Layout* layout);

    MergedSignalsExport(Layout layout, const QList<MergeItem>& items);
    ~MergedSignalsExport();

    // The whole export: find the sources, ask, write, reload. The written
    // file's path, or empty when nothing was written.
    QString run(const ExportContext& context);

    // Finds every item's sensor, in selection order; false after a message
    // when one cannot be found or the sensors cannot be merged.
    bool gather();
    const QList<Source>& sources() const { return m_sources; }
    // Source indices sorted by first time stamp, selection order kept for equal stamps.
    const QList<int>& mergeOrder() const { return m_order; }
    // From the earliest first time stamp to the latest last one.
    QDateTime spanFirst() const { return m_spanFirst; }
    QDateTime spanLast() const { return m_spanLast; }

    // The header from source `chosen` and every source's rows in merge order.
    // False when the device refused a write.
    bool write(QIODevice* device, int chosen, Progress* progress = nullptr);

private:
    // The writer of one source's rows (or of the header) in this layout.
    CsvExport* writerFor(const Source& source, int positions) const;
    // The merge name as file names and titles use it.
    QString mergeName() const;
    // Every source holds at least the chosen source's positions; false after a message.
    bool enoughPositions(int chosen) const;
    void reload(const QString& path, int chosen, const ExportContext& context) const;

    Layout m_layout;
    QList<MergeItem> m_items;
    QList<Source> m_sources;
    QList<int> m_order;
    QDateTime m_spanFirst;
    QDateTime m_spanLast;
};

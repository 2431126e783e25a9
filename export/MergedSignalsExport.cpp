/*
 * Merges the rows of one sensor name, found in several data files, into a single CSV file.
 * chooseLayout() gives the layout that the constructor takes; run() then gathers the sources,
 * questions the user, writes the file and may load it back. gather() fills the source list, the
 * merge order and the time span that the later steps read, so write() needs a successful gather()
 * before it. `chosen` and the entries of the merge order are both indices into m_sources, which
 * stays in selection order.
 */
#include "MergedSignalsExport.h"

#include "DataContainer.h"
#include "ExportContext.h"
#include "ExportReload.h"
#include "ExportRunner.h"
#include "ExportStream.h"
#include "ExportText.h"
#include "File.h"
#include "Files.h"
#include "GenericSignalsExport.h"
#include "OutputFile.h"
#include "Progress.h"
#include "Prompts.h"
#include "RegularFile.h"
#include "Settings.h"
#include "UncorrectedVelocitiesExport.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace
{
QString tr(const char* text)
{
    return QCoreApplication::translate("MergedSignalsExport", text);
}

QString title()
{
    return tr("Export signals");
}

// The checks of one item, in the order of their messages; false after the message.
bool findSensor(const MergeItem& item, const QString& name, Settings** settings, DataContainer** data)
{
    // The else-if chain also does the lookups: its conditions assign *settings and then *data,
    // each only when the steps before it passed. Callers may use the outputs only after true. A
    // null `data` skips the last check.
    QString problem;
    File* file = item.hasParent ? Files::instance()->file(item.parentFilePath) : nullptr;
    if (!item.hasParent)
        problem = tr("Problem exporting signals, could not fetch the parent of one of the selected sensors.");
    else if (!file)
        problem =
            tr("Problem exporting signals, could not fetch the file associated with one of the selected "
               "sensors.");
    else if (!(*settings = file->sensorSettings(name)))
        problem =
            tr("Problem exporting signals, could not fetch the settings of one of the selected sensors.");
    else if (data && !(*data = file->sensorData(name)))
        problem = tr("Problem exporting signals, could not fetch the data of one of the selected sensors.");
    if (problem.isEmpty())
        return true;
    Prompts::instance()->critical(title(), problem);
    return false;
}
} // namespace

bool MergedSignalsExport::chooseLayout(const QList<MergeItem>& items, Layout* layout)
{
    if (items.isEmpty())
        return false;
    const MergeItem& first = items.first();
    *layout = Layout::Generic;
    // A name without a closing bracket is settled as generic before any lookup, so true does not
    // prove here that the sensor exists; gather() finds that out.
    if (!first.text.endsWith(')'))
        return true;
    Settings* settings = nullptr;
    DataContainer* data = nullptr;
    if (!findSensor(first, first.text, &settings, &data))
        return false;
    // The meter layout names two velocity columns, as in the single export:
    // other position counts would come back mixed up.
    if (ExportText::hasInstrumentForm(first.text) && settings->sensorKind == SensorKind::HrmVelocities &&
        data->positionsStringList().size() == 2)
        *layout = Layout::Instrument;
    return true;
}

MergedSignalsExport::MergedSignalsExport(Layout layout, const QList<MergeItem>& items)
    : m_layout(layout), m_items(items)
{
}

MergedSignalsExport::~MergedSignalsExport() = default;

QString MergedSignalsExport::mergeName() const
{
    const QString name = m_items.isEmpty() ? QString() : m_items.first().text;
    // Only the generic layout replaces an empty name; in the instrument layout it stays empty.
    return name.isEmpty() && m_layout == Layout::Generic ? QStringLiteral("UnknownSensor") : name;
}

bool MergedSignalsExport::gather()
{
    // Clearing both lists lets gather() run again. m_order is filled only after the last check, so
    // it is empty after a failure, while m_sources may still hold the items found up to then.
    m_sources.clear();
    m_order.clear();
    // Fewer than two items leave nothing to merge; unlike the failures below, this one shows no
    // message.
    if (m_items.size() < 2)
        return false;
    // Every item is looked up under the first item's name, whatever its own text says. That is why
    // one name can stand for the whole merged file.
    const QString name = m_items.first().text;
    for (const MergeItem& item : qAsConst(m_items)) {
        Source source;
        if (!findSensor(item, name, &source.settings, &source.data))
            return false;
        source.path = item.parentFilePath;
        source.first = source.data->beginDateTimeAll();
        source.last = source.data->endDateTimeAll();
        source.label = source.path + " (" + ExportText::shortDate(source.first.date()) + "-" +
                       ExportText::shortDate(source.last.date()) + ")";
        m_sources << source;
    }
    // The merged layouts hold temperatures or velocities; Dynagage and TDP
    // files would hold nothing but time stamps.
    for (const Source& source : qAsConst(m_sources)) {
        const int kind = source.settings->sensorKind;
        if (kind == SensorKind::Dynagage || kind == SensorKind::Tdp) {
            Prompts::instance()->critical(title(),
                                          tr("Problem exporting signals, the signals of Dynagage and "
                                             "TDP sensors cannot be merged into one file."));
            m_sources.clear();
            return false;
        }
    }
    // Indices are sorted instead of the sources, so that `chosen` keeps pointing at the source the
    // user saw at that place in the list. Sources that begin on 3, 1 and 3 March give the order 1,
    // 0, 2: the stable sort leaves the two equal ones in selection order.
    for (int i = 0; i < m_sources.size(); ++i)
        m_order << i;
    std::stable_sort(m_order.begin(), m_order.end(),
                     [this](int a, int b) { return m_sources.at(a).first < m_sources.at(b).first; });
    m_spanFirst = m_sources.at(m_order.first()).first;
    // The latest end of all sources: a source that starts early may end last.
    m_spanLast = m_sources.first().last;
    for (const Source& source : qAsConst(m_sources))
        if (source.last > m_spanLast)
            m_spanLast = source.last;
    return true;
}

// Returns a new object that the caller owns; write() holds it in a unique_ptr. `positions` reaches
// the generic writer only.
CsvExport* MergedSignalsExport::writerFor(const Source& source, int positions) const
{
    // The merged meter layout is the uncorrected-velocity layout: a comma
    // after every value, velocities in cm/h.
    if (m_layout == Layout::Instrument)
        return new UncorrectedVelocitiesExport(source.settings, source.data);
    auto* csv = new GenericSignalsExport(source.settings, source.data);
    csv->setPositions(positions);
    // One format line for every source: with the zone where any record's
    // rows need it.
    csv->setZoned(std::any_of(m_sources.begin(), m_sources.end(), [](const Source& s) {
        return GenericSignalsExport::zonedClock(s.data->clock());
    }));
    return csv;
}

bool MergedSignalsExport::enoughPositions(int chosen) const
{
    if (m_layout == Layout::Instrument)
        return true;
    const int positions = m_sources.at(chosen).data->positionsStringList().size();
    for (const Source& source : m_sources) {
        // More positions than the chosen source has are accepted, because write() gives every
        // generic writer the chosen count. With 3 positions chosen, a source with 4 passes and one
        // with 2 stops the export.
        if (source.data->positionsStringList().size() >= positions)
            continue;
        Prompts::instance()->critical(
            title(),
            tr("Problem exporting signals, %1 has fewer positions than %2, whose positions the merged "
               "file takes.")
                .arg(source.label, m_sources.at(chosen).label));
        return false;
    }
    return true;
}

bool MergedSignalsExport::write(QIODevice* device, int chosen, Progress* progress)
{
    const Source& header = m_sources.at(chosen);
    // One count for the header and for all rows, so that the generic columns line up whichever
    // source a row comes from.
    const int positions = header.data->positionsStringList().size();
    ExportStream out(device);
    {
        // The header carries the chosen source's name: it decides the
        // encoding of the whole file, as in the single export.
        std::unique_ptr<CsvExport> csv(writerFor(header, positions));
        // This writer gives only the start of the file and is not fetched; the rows of the same
        // source follow at its turn in the merge order, from a writer of their own.
        csv->writeFileStart(out);
    }
    if (progress) {
        progress->begin(tr("Export signals"), 0, m_order.size());
        progress->setTitle(tr("Exporting signals"));
    }
    // Each source is written whole before the next one starts, so rows of sources that overlap in
    // time are not interleaved. Progress counts sources, not rows.
    for (int k = 0; k < m_order.size(); ++k) {
        if (progress)
            progress->setValue(k);
        std::unique_ptr<CsvExport> csv(writerFor(m_sources.at(m_order.at(k)), positions));
        // fetch() has to come before rowCount() and writeRow(): in UncorrectedVelocitiesExport,
        // for one, both read the lists that it fills.
        csv->fetch();
        const int rows = csv->rowCount();
        for (int row = 0; row < rows; ++row)
            csv->writeRow(out, row);
    }
    // The loops above do not test for errors; the result of this flush speaks for the whole file.
    const bool written = out.flush();
    if (progress)
        progress->setValue(m_order.size());
    return written;
}

QString MergedSignalsExport::run(const ExportContext& context)
{
    if (!gather())
        return QString();

    Prompts* prompts = Prompts::instance();
    // Every source has the sensor's name and kind: when the first one's file
    // would not load back, no reload is offered.
    const QString refusal =
        m_layout == Layout::Generic
            ? GenericSignalsExport(m_sources.first().settings, m_sources.first().data).reloadRefusal()
            : QString();
    const QString text = tr("You are about to export multiple signals to a single file.");
    // Without a refusal, Yes writes and reloads while No only writes. With a refusal, Ok is turned
    // into No, so the file is written without a reload, and any other answer becomes Cancel.
    const Prompts::Button answer =
        refusal.isEmpty()
            ? prompts->choice(title(), text, tr("Do you want to automatically load the exported file again?"),
                              {}, Prompts::Yes | Prompts::No | Prompts::Cancel, Prompts::Yes)
            : (prompts->information(title(), text + "\n\n" + refusal, QString(),
                                    Prompts::Ok | Prompts::Cancel, Prompts::Ok) == Prompts::Ok
                   ? Prompts::No
                   : Prompts::Cancel);
    if (answer != Prompts::Yes && answer != Prompts::No)
        return QString();
    // Index 0 is the first selected source, which need not be the earliest in time. It supplies
    // the header and the position count unless the user picks another one below.
    int chosen = 0;
    const bool reloadAfter = answer == Prompts::Yes;
    if (reloadAfter) {
        QStringList labels;
        for (const Source& source : qAsConst(m_sources))
            labels << source.label;
        bool ok = false;
        const QString label = prompts->item(
            title(),
            tr("Select the source file from which the associated sensor and wood properties will be copied:"),
            labels, 0, &ok);
        if (!ok)
            return QString();
        // indexOf() gives -1 for a text that matches no label; qMax() turns that into the first
        // source.
        chosen = qMax(0, labels.indexOf(label));
    }
    // This has to wait until `chosen` is final, since the counts are compared with that source.
    if (!enoughPositions(chosen))
        return QString();

    ExportWords words;
    words.infix = QStringLiteral("_Signals_");
    words.nameRule = m_layout == Layout::Generic ? ExportWords::NameOrPlaceholder : ExportWords::StoredName;
    // context.exportFolder must not be null: it is read here for the proposed path and then set to
    // the folder the user picked, even if the export fails later.
    const QString path =
        prompts->saveFileName(tr("Export signals as"),
                              ExportText::proposedPath(*context.exportFolder, mergeName(), words,
                                                       m_spanFirst.date(), m_spanLast.date()),
                              tr("Text files( *.csv )"));
    if (path.isEmpty())
        return QString();
    *context.exportFolder = QFileInfo(path).absolutePath();
    // Tested before the output file is opened, so that a refused path is left untouched.
    if (ExportRunner::isProjectDataFile(path)) {
        ExportRunner::cannotWrite(title(), path, ExportRunner::dataFileReason());
        return QString();
    }
    OutputFile file(path);
    QString error;
    if (!RegularFile::openForWriting(&file, &error, QIODevice::Text)) {
        ExportRunner::cannotWrite(title(), path, error);
        return QString();
    }
    ProgressScope progress(tr("Export signals"), 0, 1, tr("Exporting signals"));
    const bool written = write(&file, chosen, progress.operator->());
    progress.finish();
    // commit() is told whether the writing succeeded, and its result alone decides whether the
    // path is returned and the reload starts.
    if (!RegularFile::commit(&file, &error, written)) {
        ExportRunner::cannotWrite(title(), path, error);
        return QString();
    }
    // The file is complete by now, so its path is returned however the reload ends.
    if (reloadAfter)
        reload(path, chosen, context);
    return path;
}

void MergedSignalsExport::reload(const QString& path, int chosen, const ExportContext& context) const
{
    const Source& source = m_sources.at(chosen);
    File* file = ExportReload::addAndLoad(path, title(), context);
    if (!file)
        return;
    // Properties and period are set before calculate(), so that the calculation works with them.
    // If the sensor is not found, the file is still calculated and reported, just without the
    // copied properties.
    if (Settings* target = ExportReload::reloadedSensor(file, m_items.first().text)) {
        ExportReload::copyProperties(source.settings, target);
        // One period over every source; sized for the positions the file holds.
        target->periods.setNumPositions(source.data->positionsStringList().size());
        target->periods.add(m_spanFirst, m_spanLast);
    }
    file->calculate();
    if (context.fileAdded)
        context.fileAdded(path);
}

#include "RawTemperatureReader.h"
#include "LoggerDateRange.h"

#include "DataContainer.h"
#include "Days.h"
#include "LoadMessages.h"
#include "LocalDateTimeRun.h"
#include "Progress.h"
#include "ReadingPlacement.h"
#include "RegularFile.h"
#include "Settings.h"

#include <QFile>
#include <QLocale>
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif
#include <algorithm>
#include <cmath>

namespace
{

// Faulting in hundreds of megabytes page by page costs far more than reading
// the file; on Linux the kernel is asked to back such buffers with huge pages
// before they are first touched.
void adviseHugePages(const void* data, qint64 bytes)
{
#ifdef Q_OS_LINUX
    constexpr quintptr HugePage = 2 * 1024 * 1024;
    const quintptr begin = (quintptr(data) + HugePage - 1) & ~(HugePage - 1);
    const quintptr end = (quintptr(data) + quintptr(bytes)) & ~(HugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data)
    Q_UNUSED(bytes)
#endif
}

// Sizes a series exactly (reserve() first: resize() alone rounds the capacity
// up for growth).
template <typename T> void allocate(QVector<T>* series, int size)
{
    series->reserve(size);
    adviseHugePages(series->constData(), qint64(size) * qint64(sizeof(T)));
    series->resize(size);
}

// The whole file in memory.
QByteArray readAll(QFile* file)
{
    QByteArray bytes(int(file->size()), Qt::Uninitialized);
    adviseHugePages(bytes.constData(), bytes.size());
    const qint64 read = file->read(bytes.data(), bytes.size());
    bytes.resize(int(qMax<qint64>(read, 0)));
    return bytes;
}

// Whether a block's time is one a logger can have written. A valid reading
// of a year inside the range is one, without placing it on the clock: its
// instant shows a date at most a day from the reading's.
bool heldTime(const RawTemperatureFormat::BlockHeader& header)
{
    const QDate date(header.year, header.month, header.day);
    const QTime time(header.hour, header.minute, header.second);
    if (date.isValid() && time.isValid() && date.year() > LoggerDateRange::FirstYear &&
        date.year() < LoggerDateRange::LastYear)
        return true;
    return LoggerDateRange::holds(ReadingPlacement().dateTimeOf(date, time));
}

} // namespace

qint64 RawTemperatureReader::sampleInterval(RawTemperatureFormat::Revision revision, double rate)
{
    if (revision == RawTemperatureFormat::Revision::R1_0123)
        return 1000;
    // A burst of samples less than 1 ms or more than a day apart is a broken
    // header, not a measurement: such a rate counts as one per second.
    const double interval = std::trunc(1000.0 / rate);
    if (!std::isfinite(interval) || interval < 1.0 || interval > 86400000.0)
        return 1000;
    return qint64(interval);
}

bool RawTemperatureReader::read()
{
    Settings* settings = m_data->settings;
    QFile file(settings->dataFileName);
    if (!RegularFile::open(&file, &m_data->errorString))
        return false;
    m_data->numPositions = 2;
    m_data->rawTemperaturesDownstreamAll = DataContainer::Series(2);
    m_data->rawTemperaturesUpstreamAll = DataContainer::Series(2);
    if (file.size() > std::numeric_limits<int>::max()) {
        m_data->errorString = DataContainer::tr("The raw temperatures file is too large to be read at once");
        return false;
    }
    const QByteArray bytes = readAll(&file);
    file.close();
    if (bytes.isEmpty()) {
        m_data->errorString = DataContainer::tr("No data in the raw temperatures file");
        return false;
    }
    ProgressScope progress(DataContainer::tr("Loading data\nFile: %1\nSensor: %2")
                               .arg(settings->dataFileName, settings->sensorName),
                           0, bytes.size(), QStringLiteral("Loading data"));

    using Revision = RawTemperatureFormat::Revision;
    const Revision revision = RawTemperatureFormat::revision(bytes);
    if (revision == Revision::UnknownStartToken) {
        m_data->errorString = DataContainer::tr("Unknown start token, new file format revision?");
        return false;
    }
    if (revision == Revision::UnknownRevision) {
        m_data->errorString = DataContainer::tr("Unknown revision number, new binary file format?");
        return false;
    }
    const QStringList extraNames = RawTemperatureFormat::extraNames(revision);
    m_data->additionalDataNames += extraNames;
    m_data->additionalDataAll = DataContainer::Series(extraNames.size());

    qint64 records = 0;
    const QVector<Block> blocks = soundBlocks(bytes, revision, &records);
    if (blocks.isEmpty()) {
        m_data->errorString =
            DataContainer::tr("Could not find a valid data block in the raw temperatures file");
        return false;
    }
    if (records > std::numeric_limits<int>::max()) {
        m_data->errorString = DataContainer::tr("Too many samples in the raw temperatures file");
        return false;
    }
    // Exact sizes up front, filled in place: growing by doubling would hold up
    // to twice the memory, and appending one value at a time is slow.
    for (QVector<double>* series :
         {&m_data->rawTemperaturesSecondsTimeLineAll, &m_data->rawTemperaturesDownstreamAll[0],
          &m_data->rawTemperaturesDownstreamAll[1], &m_data->rawTemperaturesUpstreamAll[0],
          &m_data->rawTemperaturesUpstreamAll[1]})
        allocate(series, int(records));
    allocate(&m_data->rawTemperaturesDateTimesAll, int(records));
    m_data->dateTimesAll.reserve(blocks.size());
    m_data->secondsTimeLineAll.reserve(blocks.size());
    m_data->rawTemperaturesSampleCountsAll.reserve(blocks.size());
    for (QVector<double>& series : m_data->additionalDataAll)
        series.reserve(blocks.size());

    const qint64 progressStep = bytes.size() >= 100 ? bytes.size() / 100 : 0;
    for (const Block& block : blocks) {
        readBlock(bytes.constData() + block.offset, revision);
        if (progressStep > 0 && block.offset % progressStep == 0)
            progress->setValue(int(block.offset));
    }
    placeRepeatedBlocks();
    listDays();
    progress->setValue(bytes.size());
    progress.finish();
    showMessages();
    return true;
}

void RawTemperatureReader::showMessages() const
{
    LoadMessages messages;
    if (m_damaged > 0)
        messages.add(m_damaged == 1
                         ? DataContainer::tr("1 damaged data block was skipped")
                         : DataContainer::tr("%1 damaged data blocks were skipped").arg(m_damaged));
    if (m_cutShort) {
        // The last record read is where the data stop; the day in the user's
        // format, the time with its seconds.
        const QDateTime end = m_data->rawTemperaturesDateTimesAll.value(m_written - 1);
        messages.add(
            DataContainer::tr("The last data block is incomplete (the file ends inside it, as after an "
                              "interrupted download): the data stop at %1 %2")
                .arg(QLocale::system().toString(end.date(), QLocale::ShortFormat),
                     end.time().toString(QStringLiteral("HH:mm:ss"))));
    }
    messages.show(
        m_data->settings->dataFileName,
        DataContainer::tr("Some data blocks could not be read\n(see details for more information)"));
}

QVector<RawTemperatureReader::Block>
RawTemperatureReader::soundBlocks(const QByteArray& file, RawTemperatureFormat::Revision revision,
                                  qint64* records)
{
    const QVector<qint64> starts = RawTemperatureFormat::findBlocks(file, revision);
    QVector<Block> blocks;
    blocks.reserve(starts.size());
    *records = 0;
    m_damaged = 0;
    m_cutShort = false;
    for (int k = 0; k < starts.size(); ++k) {
        const bool last = k + 1 == starts.size();
        const qint64 end = last ? file.size() : starts.at(k + 1);
        const Block block{starts.at(k), end - starts.at(k)};
        const char* data = file.constData() + block.offset;
        if (!RawTemperatureFormat::isSoundBlock(data, block.size, revision)) {
            // The last block is cut short when the file ends before the size
            // its header gives (or before the header itself).
            const int count = RawTemperatureFormat::recordCount(data, block.size, revision);
            if (last && (count < 0 || block.size < RawTemperatureFormat::blockSize(revision, count)))
                m_cutShort = true;
            else
                ++m_damaged;
            continue;
        }
        const RawTemperatureFormat::BlockHeader header = RawTemperatureFormat::readHeader(data, revision);
        if (!heldTime(header)) {
            ++m_damaged;
            continue;
        }
        blocks.append(block);
        *records += header.count;
    }
    return blocks;
}

void RawTemperatureReader::readBlock(const char* block, RawTemperatureFormat::Revision revision)
{
    const RawTemperatureFormat::BlockHeader header = RawTemperatureFormat::readHeader(block, revision);
    DataContainer* data = m_data;
    // The block's clock reading after the block before: blocks written twice
    // in what the clock repeats come back in order.
    const bool firstBlock = data->dateTimesAll.isEmpty();
    const QDate date(header.year, header.month, header.day);
    if (date != m_day.date)
        m_day = LocalDateTimeRun::day(date);
    qint64 msecs = 0;
    bool shownTwice = false;
    const QTime clock(header.hour, header.minute, header.second);
    const QDateTime time = LocalDateTimeRun::onDay(
        m_day, clock, &msecs, firstBlock ? TimeLineClock::NoInstant : m_lastBlockMSecs,
        firstBlock || m_day.plain ? 0 : m_repeats.recentStep(), &shownTwice, &m_clock);
    m_repeats.add(data->dateTimesAll.size(), LocalDateTimeRun::reading(m_day, clock), msecs, shownTwice);
    m_lastBlockMSecs = msecs;
    if (data->dateTimesAll.isEmpty()) {
        m_firstBlockMSecs = msecs;
        m_firstRecordMSecs = msecs;
    }
    data->dateTimesAll.append(time);
    data->secondsTimeLineAll.append(double(msecs - m_firstBlockMSecs) / 1000.0);
    data->rawTemperaturesSampleCountsAll.append(header.count);
    for (int i = 0; i < header.extras.size(); ++i)
        data->additionalDataAll[i].append(header.extras.at(i));

    const qint64 step = sampleInterval(revision, header.rate);
    const int first = m_written;
    LocalDateTimeRun::write(data->rawTemperaturesDateTimesAll.data() + first, time, msecs, step, header.count,
                            &m_day, &m_clock);
    double* seconds = data->rawTemperaturesSecondsTimeLineAll.data() + first;
    double* downstream0 = data->rawTemperaturesDownstreamAll[0].data() + first;
    double* downstream1 = data->rawTemperaturesDownstreamAll[1].data() + first;
    double* upstream0 = data->rawTemperaturesUpstreamAll[0].data() + first;
    double* upstream1 = data->rawTemperaturesUpstreamAll[1].data() + first;
    const char* record = block + RawTemperatureFormat::layout(revision).recordsOffset;
    float temperatures[4];
    for (int k = 0; k < header.count; ++k, record += RawTemperatureFormat::RecordSize) {
        RawTemperatureFormat::readRecord(record, temperatures);
        seconds[k] = double(msecs + k * step - m_firstRecordMSecs) / 1000.0;
        downstream0[k] = temperatures[0];
        downstream1[k] = temperatures[1];
        upstream0[k] = temperatures[2];
        upstream1[k] = temperatures[3];
    }
    m_written += header.count;
}

void RawTemperatureReader::placeRepeatedBlocks()
{
    DataContainer* data = m_data;
    const qint64 firstBefore = m_firstBlockMSecs;
    const QVector<RepeatedReadings::Move> moves =
        m_repeats.placeOn(&data->dateTimesAll, &data->secondsTimeLineAll, &m_firstBlockMSecs,
                          [this](int block) { return sameValues(block); });
    if (moves.isEmpty())
        return;
    QVector<double>& seconds = data->rawTemperaturesSecondsTimeLineAll;
    QVector<QDateTime>& times = data->rawTemperaturesDateTimesAll;
    if (m_firstBlockMSecs != firstBefore) {
        RepeatedReadings::recount(&seconds, firstBefore - m_firstBlockMSecs);
        m_firstRecordMSecs = m_firstBlockMSecs;
    }
    // A block's samples move with it, by as much.
    int block = 0;
    int sample = 0;
    for (const RepeatedReadings::Move& move : moves) {
        for (; block < move.index; ++block)
            sample += data->rawTemperaturesSampleCountsAll.at(block);
        const qint64 delta = move.instant - move.from;
        for (int k = sample; k < sample + data->rawTemperaturesSampleCountsAll.at(block); ++k) {
            const qint64 instant = m_firstRecordMSecs + std::llround(seconds[k] * 1000.0) + delta;
            seconds[k] = double(instant - m_firstRecordMSecs) / 1000.0;
            times[k] = m_clock.at(instant);
        }
    }
}

bool RawTemperatureReader::sameValues(int block) const
{
    const DataContainer* data = m_data;
    const QVector<int>& counts = data->rawTemperaturesSampleCountsAll;
    if (counts.at(block) != counts.at(block - 1) ||
        !RepeatedReadings::sameRow(data->additionalDataAll, block))
        return false;
    // Asked in block order, of blocks near a change of the clock only (of
    // every block where all show one repeated reading): their samples are
    // found by counting on from the block asked before.
    if (block < m_countedBlock)
        m_countedBlock = m_countedSample = 0;
    for (; m_countedBlock < block; ++m_countedBlock)
        m_countedSample += counts.at(m_countedBlock);
    const int first = m_countedSample;
    const int before = first - counts.at(block - 1);
    for (const DataContainer::Series* series :
         {&data->rawTemperaturesDownstreamAll, &data->rawTemperaturesUpstreamAll})
        for (const QVector<double>& samples : *series)
            for (int k = 0; k < counts.at(block); ++k)
                if (!RepeatedReadings::sameValue(samples.at(first + k), samples.at(before + k)))
                    return false;
    return true;
}

void RawTemperatureReader::listDays()
{
    // A block's samples follow each other: where they span less than the
    // shortest day, the days they hold are those of its first and last
    // sample, and the samples between need no look-up.
    const DataContainer* data = m_data;
    const QVector<QDateTime>& times = data->rawTemperaturesDateTimesAll;
    const QVector<double>& seconds = data->rawTemperaturesSecondsTimeLineAll;
    const double shortSpan = 12 * 3600.0;
    QVector<QDateTime> shown;
    shown.reserve(2 * data->rawTemperaturesSampleCountsAll.size());
    int first = 0;
    for (int count : data->rawTemperaturesSampleCountsAll) {
        const int end = std::min(first + std::max(count, 0), m_written);
        if (end == first + 1)
            shown << times[first];
        else if (end > first && seconds[end - 1] - seconds[first] < shortSpan)
            shown << times[first] << times[end - 1];
        else
            for (int k = first; k < end; ++k)
                shown << times[k];
        first = end;
    }
    // Raw-temperature files hold the logger's local clock readings.
    m_data->setClock(TimeLineClock());
    m_data->datesAll = Days(m_data->clock()).listOf(shown);
}

#include "CoreBenchMain.h"
#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "Progress.h"
#include "QuietPrompts.h"
#include "Sensor.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

// The Files window's series lookup on a year of 10-minute HFD data, and the
// reading of other channels, of a generic HFD file and of another logger's
// text file of the same size;
// and 1 MB of another logger's rows, stamped with their zone (by its name, or
// a local logger's abbreviations or offsets over a year) or not, read or
// refused (a wrong zone, stray text, numbers or text touching the seconds):
// a refused row costs about what a read one does; and a row of about 200 KB
// whose every cell opens a quote it never closes, split in one walk as a row
// of plain cells of the same length is.

namespace
{

const int Samples = 365 * 144;

// An HFD sensor of three positions with every series of its chain present.
void addYearOfHfd()
{
    File* file = Files::instance()->add("/bench/hfd.csv");
    if (!file->sensorNames.isEmpty())
        return;
    Settings* settings = new Settings;
    settings->sensorKind = SensorKind::Hfd;
    DataContainer* data = new DataContainer;
    data->settings = settings;
    data->numPositions = 3;
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    DataContainer::Series rows(3), flux(4), flow(10);
    for (int i = 0; i < Samples; ++i) {
        data->m_dateTimes.append(start.addSecs(600 * i));
        data->m_secondsTimeLine.append(600.0 * i);
        for (int r = 0; r < 10; ++r) {
            if (r < 3)
                rows[r].append(0.1 * r + i * 1e-6);
            if (r < 4)
                flux[r].append(r + i * 1e-6);
            flow[r].append(r + i * 1e-5);
        }
    }
    for (int d = 0; d < 365; ++d) {
        data->flowRateDailyDates.append(start.date().addDays(d));
        data->m_flowRateDaily.append(d);
    }
    data->m_symmetricDegrees = rows;
    data->m_fluxDensity = flux;
    data->m_flowRate = flow;
    file->sensorNames << "S1";
    file->sensorKinds << SensorKind::Hfd;
    file->sensorSettingsList << settings;
    file->sensorDataList << data;
}

void BM_LookupPosition(benchmark::State& state)
{
    addYearOfHfd();
    const QStringList path = {"/bench/hfd.csv", "S1", "Temperature difference", "Symmetric", "1.5 cm"};
    QVector<QDateTime> dates;
    QVector<double> values, seconds;
    if (!Files::instance()->getDataForPath(path, &dates, &values, &seconds)) {
        state.SkipWithError("the path names no series");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Files::instance()->getDataForPath(path, &dates, &values, &seconds));
}
BENCHMARK(BM_LookupPosition)->Unit(benchmark::kMicrosecond);

void BM_LookupDaily(benchmark::State& state)
{
    addYearOfHfd();
    const QStringList path = {"/bench/hfd.csv", "S1", "Sap flow volume", "Daily"};
    QVector<QDateTime> dates;
    QVector<double> values, seconds;
    if (!Files::instance()->getDataForPath(path, &dates, &values, &seconds)) {
        state.SkipWithError("the path names no series");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Files::instance()->getDataForPath(path, &dates, &values, &seconds));
}
BENCHMARK(BM_LookupDaily)->Unit(benchmark::kMicrosecond);

QString writeYear(const QString& name, const QString& header, const QString& format)
{
    const QString path = benchFolder().filePath(name);
    QFile file(path);
    if (file.exists())
        return path;
    file.open(QIODevice::WriteOnly);
    file.write(header.toLatin1());
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    for (int i = 0; i < Samples; ++i)
        file.write(start.addSecs(600 * i).toString(format).toLatin1() + QByteArray(",12.5,3.25,present,\n"));
    return path;
}

void BM_LoadOtherChannels(benchmark::State& state)
{
    const QString path =
        writeYear("serial.csv", "Serial Number:,X-55\nDate,Time,Battery,Supply,Door,\n", "d/M/yyyy,h:m:s");
    for (auto _ : state) {
        Sensor sensor("X-55", path, Sensor::SeparateDateTime);
        benchmark::DoNotOptimize(sensor.load());
    }
}
BENCHMARK(BM_LoadOtherChannels)->Unit(benchmark::kMillisecond);

void BM_LoadLoggerText(benchmark::State& state)
{
    // Its column of state words holds no numbers: the load's warning names
    // those lines, answered here as a user would.
    static QuietPrompts prompts;
    Prompts::setInstance(&prompts);
    const QString path = writeYear("logger.txt", "Time,A,B,C,\n", "d/M/yyyy h:m:s");
    for (auto _ : state) {
        File file(path);
        file.nonQeltSettings.delimiterTab = false;
        file.nonQeltSettings.delimiterComma = true;
        benchmark::DoNotOptimize(file.loadNonQelt());
    }
}
BENCHMARK(BM_LoadLoggerText)->Unit(benchmark::kMillisecond);

// A year of a generic data file: an HFD sensor's four columns and a
// battery, every 10 minutes, added as the user adds it (its sap-flow sensor
// and its battery each read the file).
void BM_LoadGenericHfdYear(benchmark::State& state)
{
    static QuietPrompts prompts;
    Prompts::setInstance(&prompts);
    const QString path = benchFolder().filePath("generic.csv");
    QFile file(path);
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly);
        file.write("date time,DOY,HFD8-1,HFD8-1,HFD8-1,HFD8-1,Battery (V)\n"
                   "dd/mm/yyyy hh:mm:ss,doy,S degC,A degC,S degC,A degC,B V\n");
        const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
        for (int i = 0; i < Samples; ++i) {
            const QDateTime at = start.addSecs(600 * i);
            const QByteArray v = QByteArray::number(0.5 + (i % 144) * 0.01, 'f', 3);
            file.write(at.toString("dd/MM/yyyy hh:mm:ss").toLatin1() + ',' +
                       QByteArray::number(at.date().dayOfYear()) + ',' + v + ",0.412," + v + ",0.398,12.5\n");
        }
        file.close();
    }
    {
        File loaded(path);
        if (!loaded.load() || loaded.sensorDataList.value(0)->dateTimesAll.size() != Samples) {
            state.SkipWithError("the file does not load whole");
            return;
        }
    }
    for (auto _ : state) {
        File loaded(path);
        benchmark::DoNotOptimize(loaded.load());
    }
}
BENCHMARK(BM_LoadGenericHfdYear)->Unit(benchmark::kMillisecond);

// Another logger's text file whose one row of about 200 KB repeats `cell`.
QString writeLongRow(const QString& name, const QByteArray& cell)
{
    const QString path = benchFolder().filePath(name);
    QFile file(path);
    if (file.exists())
        return path;
    file.open(QIODevice::WriteOnly);
    file.write("Time;A\n");
    QByteArray row;
    while (row.size() < 200 * 1024)
        row += cell;
    file.write(row + "\n");
    return path;
}

void BM_LoadLongRow(benchmark::State& state, const char* cell)
{
    static QuietPrompts prompts;
    Prompts::setInstance(&prompts);
    const QString path = writeLongRow(QString("row%1.txt").arg(qstrlen(cell)), cell);
    for (auto _ : state) {
        File file(path);
        file.nonQeltSettings.delimiterTab = false;
        file.nonQeltSettings.delimiterSemicolon = true;
        benchmark::DoNotOptimize(file.loadNonQelt());
    }
}
BENCHMARK_CAPTURE(BM_LoadLongRow, plain_cells, "x;")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLongRow, unclosed_quotes, "\"x;")->Unit(benchmark::kMillisecond);

// About 1 MB of another logger's rows stamped "yyyy-MM-dd HH:mm:ss t", each
// row `stamp` (after `apart`) at its own 10-minute step.
QString writeStamped(const QString& name, const QString& stamp, const QString& apart = QStringLiteral(" "))
{
    const QString path = benchFolder().filePath(name);
    QFile file(path);
    if (file.exists())
        return path;
    file.open(QIODevice::WriteOnly);
    file.write("Time\tValue\n");
    const QDateTime start(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; file.size() < 1024 * 1024; ++i)
        file.write(
            (start.addSecs(600 * i).toString("yyyy-MM-dd HH:mm:ss") + apart + stamp + "\t1\n").toLatin1());
    file.close();
    return path;
}

void loadStamped(benchmark::State& state, const QString& path, const QString& timeFormat)
{
    static QuietPrompts prompts;
    Prompts::setInstance(&prompts);
    for (auto _ : state) {
        File file(path);
        file.fileKind = DataFileKind::NonQelt;
        file.nonQeltSettings.dateTimeDateColumn = 1;
        file.nonQeltSettings.dateTimeTimeColumn = 1;
        file.nonQeltSettings.dateTimeDateFormat = "yyyy-MM-dd";
        file.nonQeltSettings.dateTimeTimeFormat = timeFormat;
        file.loadNonQelt();
        benchmark::DoNotOptimize(file.dateTimes.size());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// What a row's stamp names: the zone by its name, or a local logger's clock
// by its abbreviations or by its offsets.
enum class Stamps { ZoneName, Abbreviations, Offsets };

// About 1 MB of a Berlin logger's rows, every 15 minutes over 2021, each
// stamped with the abbreviation ("CET", "CEST") or the offset ("+01:00",
// "+02:00") its clock had then: the hour the clock shows twice in October
// told apart by its stamps.
QString writeLocalYear(const QString& name, Stamps stamps)
{
    const QString path = benchFolder().filePath(name);
    QFile file(path);
    if (file.exists())
        return path;
    file.open(QIODevice::WriteOnly);
    file.write("Time\tValue\n");
    const QDateTime start(QDate(2020, 12, 31), QTime(23, 0), Qt::UTC);
    const QDateTime summerFrom(QDate(2021, 3, 28), QTime(1, 0), Qt::UTC);
    const QDateTime summerTo(QDate(2021, 10, 31), QTime(1, 0), Qt::UTC);
    for (int i = 0; i < 365 * 96; ++i) {
        const QDateTime instant = start.addSecs(900 * i);
        const bool summer = instant >= summerFrom && instant < summerTo;
        const char* stamp =
            stamps == Stamps::Offsets ? (summer ? "+02:00" : "+01:00") : (summer ? "CEST" : "CET");
        const QString reading = instant.addSecs(summer ? 7200 : 3600).toString("yyyy-MM-dd HH:mm:ss");
        file.write((reading + ' ' + stamp + "\t1\n").toLatin1());
    }
    return path;
}

void BM_LoadStampedRows(benchmark::State& state, Stamps stamps)
{
    if (stamps == Stamps::ZoneName) {
        loadStamped(state, writeStamped("stamped.txt", "Europe/Berlin"), "HH:mm:ss t");
        return;
    }
    // The abbreviations and offsets are those of the machine's own zone.
    const QByteArray machineZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    loadStamped(state,
                writeLocalYear(stamps == Stamps::Offsets ? "offsets.txt" : "abbreviations.txt", stamps),
                "HH:mm:ss t");
    if (hadZone)
        qputenv("TZ", machineZone);
    else
        qunsetenv("TZ");
    tzset();
}
BENCHMARK_CAPTURE(BM_LoadStampedRows, zone_name, Stamps::ZoneName)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadStampedRows, abbreviations_over_a_year, Stamps::Abbreviations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadStampedRows, offsets_over_a_year, Stamps::Offsets)->Unit(benchmark::kMillisecond);

// Every row names a zone no database lists: each is refused.
void BM_LoadRefusedStampedRows(benchmark::State& state)
{
    loadStamped(state, writeStamped("refused.txt", "Europe/Berlim"), "HH:mm:ss t");
}
BENCHMARK(BM_LoadRefusedStampedRows)->Unit(benchmark::kMillisecond);

// Rows without a zone, each with stray text after its reading: each is refused.
void BM_LoadRefusedUnstampedRows(benchmark::State& state)
{
    loadStamped(state, writeStamped("stray.txt", "../../../tmp/x/z"), "HH:mm:ss");
}
BENCHMARK(BM_LoadRefusedUnstampedRows)->Unit(benchmark::kMillisecond);

// Rows without a zone, each read: what the refused kinds below compare with.
void BM_LoadUnstampedRows(benchmark::State& state)
{
    loadStamped(state, writeStamped("unstamped.txt", QString(), QString()), "HH:mm:ss");
}
BENCHMARK(BM_LoadUnstampedRows)->Unit(benchmark::kMillisecond);

// Stamped rows ending in numbers where the zone should be: each is refused.
void BM_LoadRefusedNumberedRows(benchmark::State& state)
{
    loadStamped(state, writeStamped("numbered.txt", "1 1 1 1 1 1 1 1 1"), "HH:mm:ss t");
}
BENCHMARK(BM_LoadRefusedNumberedRows)->Unit(benchmark::kMillisecond);

// Stamped rows whose text touches the seconds and names no zone: each is refused.
void BM_LoadRefusedTouchingRows(benchmark::State& state)
{
    loadStamped(state, writeStamped("touching.txt", "xq1.prevwif", QString()), "HH:mm:ss t");
}
BENCHMARK(BM_LoadRefusedTouchingRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runCoreBenchmarks(argc, argv);
}

// A sap-flow text file in any of the instruments' layouts, each of its
// sensors written by the signal export the program chooses for it and loaded
// back: the reload must give back the sensor (its kind, name and positions)
// and every row at its own instant, unless the export said before writing
// that the file cannot be loaded back. Anything lost aborts the run.
#include "CsvExport.h"
#include "DataContainer.h"
#include "ExportReload.h"
#include "ExportText.h"
#include "File.h"
#include "FuzzSupport.h"
#include "GenericSignalsExport.h"
#include "InstrumentSignalsExport.h"
#include "Settings.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
void require(bool kept, const char* what, const QString& detail = QString())
{
    if (kept)
        return;
    std::fprintf(stderr, "The reload lost %s %s\n", what, qPrintable(detail));
    std::abort();
}

// The name the export gives the reloaded sensor, without white space: the
// readers simplify the blanks of a name's fields and drop the tabs of a
// generic column title.
QString writtenName(const QString& name)
{
    QString written = name.isEmpty() ? QStringLiteral("UnknownSensor") : name;
    written.remove(QRegularExpression(QStringLiteral("\\s")));
    return written;
}

// Seconds since 1970: the signal files carry whole seconds.
qint64 seconds(const QDateTime& time)
{
    const qint64 msecs = time.toMSecsSinceEpoch();
    return msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000;
}

void roundTrip(Settings* settings, DataContainer* source)
{
    source->extractCurrentPeriod();
    std::unique_ptr<CsvExport> csv;
    if (InstrumentSignalsExport::suits(settings, source))
        csv.reset(new InstrumentSignalsExport(settings, source));
    else
        csv.reset(new GenericSignalsExport(settings, source));
    // Said before writing, and no reload is offered (also for fewer than two rows).
    if (!csv->reloadProblem().isEmpty())
        return;
    const QString path = FuzzSupport::writeInput(QByteArray(), QStringLiteral("export.csv"));
    {
        QFile out(path);
        require(out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) && csv->write(&out),
                "the written file");
    }
    const QVector<QDateTime> times = source->dateTimes();
    File reloaded(path);
    const bool loaded = reloaded.load();
    require(loaded, "the file", settings->sensorName);
    Settings* target = ExportReload::reloadedSensor(&reloaded, settings->sensorName);
    require(target, "the sensor", settings->sensorName);
    require(writtenName(target->sensorName) == writtenName(settings->sensorName), "the name",
            settings->sensorName + " -> " + target->sensorName);
    require(target->sensorKind == settings->sensorKind, "the kind");
    const DataContainer* back = reloaded.sensorData(target->sensorName);
    require(back && back->numPositions == source->numPositions, "a position");
    require(back->dateTimesAll.size() == times.size(), "a row",
            QString("%1 of %2").arg(back->dateTimesAll.size()).arg(times.size()));
    for (int i = 0; i < times.size(); ++i)
        require(seconds(back->dateTimesAll.at(i)) == seconds(times.at(i)), "a row's instant",
                times.at(i).toString(Qt::ISODate) + " -> " + back->dateTimesAll.at(i).toString(Qt::ISODate));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    File file(FuzzSupport::writeInput(FuzzSupport::bytes(data, size), QStringLiteral("input.csv")));
    if (!file.load())
        return 0;
    for (int i = 0; i < file.sensorSettingsList.size() && i < file.sensorDataList.size(); ++i)
        roundTrip(file.sensorSettingsList.at(i), file.sensorDataList.at(i));
    return 0;
}

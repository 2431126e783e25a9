#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "MarkedSamples.h"
#include "RecordingProgress.h"
#include "Sensor.h"
#include "SeriesLeaves.h"
#include "TestMain.h"

#include <QMap>
#include <QTemporaryDir>

#include <cmath>

namespace
{

struct Series {
    QVector<QDateTime> dates;
    QVector<double> values;
};
using SeriesByName = QMap<QString, Series>;

bool same(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b;
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Every series the open project's readers filled: the columns of the other
// loggers' text files, the channels of the other sensors, the extra columns
// of the sap-flow files and, for the sap-flow files other than `marked`,
// every series their sensors offer (their calculations read the marked
// file, as a stem-diameter source).
SeriesByName everySeries(const QString& marked)
{
    SeriesByName all;
    for (const File* f : Files::instance()->files) {
        const QString file = QFileInfo(f->fileName).fileName();
        for (int c = 0; c < f->columns.size() && c < f->columnTitles.size(); ++c)
            all.insert(file + " / " + f->columnTitles[c], {f->dateTimes, f->columns[c]});
        for (int s = 0; s < f->nonSapFlowSensors.size(); ++s) {
            const Sensor* sensor = f->nonSapFlowSensors[s];
            const QVector<QVector<double>> channels = sensor->channelValues();
            for (int c = 0; c < channels.size(); ++c)
                all.insert(QString("%1 / %2 / channel %3").arg(file, sensor->name()).arg(c),
                           {sensor->dateTimes(), channels[c]});
        }
        for (int i = 0; i < f->sensorNames.size(); ++i) {
            const DataContainer* data = f->sensorDataList[i];
            for (int c = 0; c < data->additionalDataAll.size() && c < data->additionalDataNames.size(); ++c)
                all.insert(QString("%1 / %2 / %3").arg(file, f->sensorNames[i], data->additionalDataNames[c]),
                           {data->dateTimesAll, data->additionalDataAll[c]});
            if (file == marked)
                continue;
            for (const QStringList& path : seriesLeafPaths(f, i)) {
                Series series;
                QVector<double> seconds;
                if (Files::instance()->getDataForPath(path, &series.dates, &series.values, &seconds))
                    all.insert(file + " / " + path.mid(1).join(" / "), series);
            }
        }
    }
    return all;
}

// Empty when `got` holds what `want` holds at each of its times, in order,
// and nothing (NaN) at the times only `got` has.
QString firstDifference(const Series& got, const Series& want)
{
    int i = 0, k = 0;
    while (i < want.dates.size() || k < got.dates.size()) {
        if (k < got.dates.size() && (i == want.dates.size() || got.dates[k] < want.dates[i])) {
            if (!std::isnan(got.values[k]))
                return QString("%1 at %2 only in the marked file")
                    .arg(got.values[k])
                    .arg(got.dates[k].toString(Qt::ISODate));
            ++k;
        } else if (k == got.dates.size() || want.dates[i] < got.dates[k]) {
            return QString("no %1 at %2").arg(want.values[i]).arg(want.dates[i].toString(Qt::ISODate));
        } else {
            if (!same(got.values[k], want.values[i]))
                return QString("%1 at %2, without the line %3")
                    .arg(got.values[k], 0, 'g', 12)
                    .arg(want.dates[i].toString(Qt::ISODate))
                    .arg(want.values[i], 0, 'g', 12);
            ++i;
            ++k;
        }
    }
    return QString();
}

} // namespace

// A field a data file marks missing ("nan", "inf", "-inf" or empty) is
// missing in every column of every reader, not only the sap-flow channels:
// the other sensors' channels, the other loggers' text columns, the extra
// columns and the stem-diameter files. What the store holds, and what the
// sensors compute from a stem-diameter file, is then what the file without
// that line gives; at the line's own time the series hold nothing, so the
// curve breaks there.
class TestMissingColumns : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        RecordingProgress::install();
        QVERIFY(m_folder.isValid());
    }

    void cleanup()
    {
        Files::instance()->init();
        Files::instance()->releaseDropped();
    }

    void markedFieldGivesTheFileWithoutIt_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QStringList>("markers");
        const QStringList all{"nan", "", "inf", "-inf", "NaN"};
        // The other sensors' channels (a psychrometer), first, middle and last line.
        const QString psy = "sample6_psychrometer.csv";
        const QList<int> psyFields{2, 3, 4, 5, 6};
        QTest::newRow("psychrometer, first line") << "sample6.jxw" << psy << "01/06/2021,00:00:00"
                                                  << "," << psyFields << all;
        QTest::newRow("psychrometer, middle line") << "sample6.jxw" << psy << "10/06/2021,12:00:00"
                                                   << "," << psyFields << QStringList{"", "nan"};
        QTest::newRow("psychrometer, last line") << "sample6.jxw" << psy << "21/06/2021,23:30:00"
                                                 << "," << psyFields << QStringList{"inf", "-inf"};
        // Every column of another logger's text file (decimal commas).
        const QString weather = "sample6_nonqelt.txt";
        const QList<int> weatherFields{2, 3, 4, 5, 6};
        QTest::newRow("weather, first line") << "sample6.jxw" << weather << "2021-06-01\t00:00"
                                             << "\t" << weatherFields << all;
        QTest::newRow("weather, middle line") << "sample6.jxw" << weather << "2021-06-11\t13:20"
                                              << "\t" << weatherFields << QStringList{"nan", "inf"};
        QTest::newRow("weather, last line") << "sample6.jxw" << weather << "2021-06-21\t23:50"
                                            << "\t" << weatherFields << QStringList{"", "-nan"};
        // An extra column of a sap-flow file (its battery voltage).
        QTest::newRow("battery, first line") << "sample6.jxw"
                                             << "sample6_field.csv"
                                             << "01/06/2021;00:00:00"
                                             << ";" << QList<int>{8} << QStringList{"nan"};
        QTest::newRow("battery, middle line") << "sample6.jxw"
                                              << "sample6_field.csv"
                                              << "12/06/2021;06:15:00"
                                              << ";" << QList<int>{8} << QStringList{""};
        QTest::newRow("battery, last line") << "sample6.jxw"
                                            << "sample6_field.csv"
                                            << "21/06/2021;23:45:00"
                                            << ";" << QList<int>{8} << QStringList{"inf"};
        // Stem diameters interpolated into the heat balance and TDP: the
        // diameters on either side are interpolated across the missing one.
        const QString dynagage = "sample7_dynagage_diameter.txt";
        for (const QString& marker : {"nan", "", "inf"})
            QTest::newRow(qPrintable("Dynagage diameter, " + (marker.isEmpty() ? "empty" : marker)))
                << "sample7_dynagage.jxw" << dynagage << "05/06/2021 14:00:00"
                << ";" << QList<int>{1, 2} << QStringList{marker};
        QTest::newRow("Dynagage diameter, first line")
            << "sample7_dynagage.jxw" << dynagage << "31/05/2021 12:00:00"
            << ";" << QList<int>{1, 2} << QStringList{"nan"};
        QTest::newRow("Dynagage diameter, last line")
            << "sample7_dynagage.jxw" << dynagage << "22/06/2021 12:00:00"
            << ";" << QList<int>{1, 2} << QStringList{"-inf", ""};
        const QString tdp = "sample8_tdp_diameter.txt";
        QTest::newRow("TDP diameter, nan") << "sample8_tdp.jxw" << tdp << "5.58333,"
                                           << "," << QList<int>{1, 2} << QStringList{"nan"};
        QTest::newRow("TDP diameter, empty") << "sample8_tdp.jxw" << tdp << "10.00000,"
                                             << "," << QList<int>{1, 2} << QStringList{""};
        QTest::newRow("TDP diameter, first line") << "sample8_tdp.jxw" << tdp << "0.25000,"
                                                  << "," << QList<int>{1, 2} << QStringList{"inf"};
        QTest::newRow("TDP diameter, last line") << "sample8_tdp.jxw" << tdp << "22.75000,"
                                                 << "," << QList<int>{1, 2} << QStringList{"nan"};
    }

    void markedFieldGivesTheFileWithoutIt()
    {
        QFETCH(QString, project);
        QFETCH(QString, data);
        QFETCH(QString, line);
        QFETCH(QString, delimiter);
        QFETCH(QList<int>, fields);
        QFETCH(QStringList, markers);
        const QString marked = MarkedSamples::copyMarked(m_folder.filePath("marked"), data, line,
                                                         delimiter.at(0), fields, markers);
        const QString without =
            MarkedSamples::copyMarked(m_folder.filePath("without"), data, line, delimiter.at(0));
        QVERIFY(!marked.isEmpty() && !without.isEmpty());

        QVERIFY(MarkedSamples::open(without, project));
        const SeriesByName expected = everySeries(data);
        QVERIFY(MarkedSamples::open(marked, project));
        const SeriesByName actual = everySeries(data);
        QVERIFY(expected.size() > 4);
        QCOMPARE(actual.keys(), expected.keys());
        for (auto series = expected.cbegin(); series != expected.cend(); ++series) {
            const QString difference = firstDifference(actual[series.key()], series.value());
            QVERIFY2(difference.isEmpty(), qPrintable(series.key() + ": " + difference));
        }
    }
};

CORVANE_TEST_MAIN(TestMissingColumns)
#include "tst_missingcolumns.moc"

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

namespace
{

using MarkedSamples::Series;
using SeriesByName = QMap<QString, Series>;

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

    void cleanup() { MarkedSamples::close(); }

    void markedFieldGivesTheFileWithoutIt_data()
    {
        MarkedSamples::addLineColumns();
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
        for (const QString marker : {"nan", "", "inf"})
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
        const MarkedSamples::LineCopies row = MarkedSamples::copiesOfRow(m_folder.path());
        QVERIFY(!row.marked.isEmpty() && !row.without.isEmpty());

        QVERIFY(MarkedSamples::open(row.without, row.project));
        const SeriesByName expected = everySeries(row.data);
        QVERIFY(MarkedSamples::open(row.marked, row.project));
        const SeriesByName actual = everySeries(row.data);
        QVERIFY(expected.size() > 4);
        QCOMPARE(actual.keys(), expected.keys());
        for (auto series = expected.cbegin(); series != expected.cend(); ++series) {
            // At the line's own time the marked file holds nothing.
            const QString difference = MarkedSamples::differences(actual[series.key()], series.value(),
                                                                  MarkedSamples::Extra::Missing);
            QVERIFY2(difference.isEmpty(), qPrintable(series.key() + ": " + difference));
        }
    }

    // A cell that holds no number is missing, never 0, as a marked one is,
    // and the load's message names its line and column.
    void cellWithoutNumberGivesTheFileWithoutIt_data()
    {
        MarkedSamples::addLineColumns();
        const auto add = [](const char* name, const QString& project, const QString& data,
                            const QString& line, const QString& delimiter, const QList<int>& fields) {
            QTest::newRow(name) << project << data << line << delimiter << fields
                                << MarkedSamples::noNumbers(delimiter.at(0));
        };
        add("psychrometer", "sample6.jxw", "sample6_psychrometer.csv", "10/06/2021,12:00:00", ",",
            {2, 3, 4, 5, 6});
        add("psychrometer, first line", "sample6.jxw", "sample6_psychrometer.csv", "01/06/2021,00:00:00", ",",
            {2, 3, 4, 5, 6});
        add("weather", "sample6.jxw", "sample6_nonqelt.txt", "2021-06-11\t13:20", "\t", {2, 3, 4, 5, 6});
        add("weather, last line", "sample6.jxw", "sample6_nonqelt.txt", "2021-06-21\t23:50", "\t",
            {2, 3, 4, 5, 6});
        add("battery", "sample6.jxw", "sample6_field.csv", "12/06/2021;06:15:00", ";", {8});
        add("Dynagage diameter", "sample7_dynagage.jxw", "sample7_dynagage_diameter.txt",
            "05/06/2021 14:00:00", ";", {1, 2});
        add("TDP diameter", "sample8_tdp.jxw", "sample8_tdp_diameter.txt", "5.58333,", ",", {1, 2});
    }

    void cellWithoutNumberGivesTheFileWithoutIt()
    {
        QFETCH(QString, line);
        QFETCH(QList<int>, fields);
        const MarkedSamples::LineCopies row = MarkedSamples::copiesOfRow(m_folder.path());
        QVERIFY(!row.marked.isEmpty() && !row.without.isEmpty());

        QVERIFY(MarkedSamples::open(row.without, row.project));
        const SeriesByName expected = everySeries(row.data);
        QStringList warnings;
        QVERIFY(MarkedSamples::open(row.marked, row.project, &warnings));
        const SeriesByName actual = everySeries(row.data);
        QCOMPARE(actual.keys(), expected.keys());
        for (auto series = expected.cbegin(); series != expected.cend(); ++series) {
            const QString difference = MarkedSamples::differences(actual[series.key()], series.value(),
                                                                  MarkedSamples::Extra::Missing);
            QVERIFY2(difference.isEmpty(), qPrintable(series.key() + ": " + difference));
        }
        const int number = MarkedSamples::lineNumber(row.marked, row.data, line);
        QVERIFY(number > 0);
        const QString unnamed = MarkedSamples::unnamedCells(warnings, number, fields);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed));
    }
};

CORVANE_TEST_MAIN(TestMissingColumns)
#include "tst_missingcolumns.moc"

#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "KValuePeriod.h"
#include "MarkedSamples.h"
#include "RecordingProgress.h"
#include "SeriesLeaves.h"
#include "Settings.h"
#include "TestMain.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace MarkedSamples;

namespace
{

// Every series the Files window offers for a project's sap-flow sensors, by
// its path below the data file: dates and values.
using SeriesByLeaf = QMap<QStringList, Series>;

// Daily steps repeat their times: those series are compared day by day.
bool stepsPerDay(const Series& series)
{
    for (int i = 1; i < series.dates.size(); ++i)
        if (!(series.dates[i - 1] < series.dates[i]))
            return true;
    return false;
}

struct DailyTotalsOf {
    QList<QDate> days;
    QVector<double> daily, dailyPlus;
};

} // namespace

// A field a data file marks missing ("nan", "inf" or empty, as loggers and
// the program's own exports write) is missing for every calculation: the
// results are those of the same file without that sample. The sample projects
// are read through the project's file list, once as they are, once with the
// fields marked missing and once without the line that held them.
class TestMissingValues : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // A copy of the sample folder.
    QString copyOfSamples(const QString& name) { return copy(m_folder.filePath(name)); }

    static DailyTotalsOf dailyTotals()
    {
        const DataContainer* data = Files::instance()->files.first()->sensorDataList.first();
        return {data->flowRateDailyDates, data->flowRateDaily(), data->flowRateDailyPlus()};
    }

    static SeriesByLeaf everySeries()
    {
        SeriesByLeaf all;
        for (const File* f : Files::instance()->files) {
            for (int i = 0; i < f->sensorNames.size(); ++i) {
                for (const QStringList& path : seriesLeafPaths(f, i)) {
                    Series series;
                    QVector<double> seconds;
                    if (Files::instance()->getDataForPath(path, &series.dates, &series.values, &seconds))
                        all.insert(path.mid(1), series);
                }
            }
        }
        return all;
    }

    // The automatic K-values (from a and from s - a) of each position in
    // every daily window and over the entire period of every analysis
    // period, as the K-values view lists them.
    static QVector<QVector<double>> automaticKValues()
    {
        const Settings* settings = Files::instance()->files.first()->sensorSettingsList.first();
        QVector<QVector<double>> all(settings->numPositions);
        const auto add = [&all](int q, const KValue* kValue) {
            all[q] << (kValue ? kValue->automatic.kValueA : -1.0)
                   << (kValue ? kValue->automatic.kValueSMinusA : -1.0);
        };
        for (const Period* period : settings->periods.periods) {
            for (const QList<KValuePeriod>& windows : period->kValuePeriods)
                for (const KValuePeriod& window : windows)
                    for (int q = 0; q < all.size(); ++q)
                        add(q, window.kValue(q));
            for (int q = 0; q < all.size(); ++q)
                add(q, period->kValue(q));
        }
        return all;
    }

private slots:
    void initTestCase()
    {
        RecordingProgress::install();
        QVERIFY(m_folder.isValid());
    }

    void cleanup() { close(); }

    // Every value field of one line marked missing: every series of the
    // sensor (signals, K-values, flux density, dTmax, flow rates, daily
    // totals, cumulated volumes) holds at each time what the file without
    // that line gives.
    void missingLineGivesTheFileWithoutIt_data()
    {
        addLineColumns();
        // Morning of a day whose K-value the row would otherwise set.
        QTest::newRow("HFD, nan") << "sample1.jxw"
                                  << "sample1.csv"
                                  << "09/06/2021,08:00:00"
                                  << "," << QList<int>{2, 3, 4, 5, 6, 7, 8, 9} << QStringList{"nan"};
        QTest::newRow("HFD, nan, inf and empty")
            << "sample1.jxw"
            << "sample1.csv"
            << "12/06/2021,13:00:00"
            << "," << QList<int>{2, 3, 4, 5, 6, 7, 8, 9} << QStringList{"nan", "inf", "", "-nan", "-inf"};
        // The sample that closes one day's dTmax interval and opens the next.
        QTest::newRow("TDP, sample opening a day") << "sample8_tdp.jxw"
                                                   << "sample8_tdp.csv"
                                                   << "02/06/2021;153;04:00:00"
                                                   << ";" << QList<int>{3, 4, 5} << QStringList{"nan"};
        QTest::newRow("TDP, the day's largest dT")
            << "sample8_tdp.jxw"
            << "sample8_tdp.csv"
            << "05/06/2021;156;05:15:00"
            << ";" << QList<int>{3, 4, 5} << QStringList{"inf", "NaN", ""};
        // A missing channel leaves the heat balance of its sample undefined.
        QTest::newRow("Dynagage, one channel") << "sample7_dynagage.jxw"
                                               << "sample7_dynagage.csv"
                                               << "04/06/2021,155,13:00:00"
                                               << "," << QList<int>{5} << QStringList{"nan"};
        QTest::newRow("Dynagage, in the Ksh hours")
            << "sample7_dynagage.jxw"
            << "sample7_dynagage.csv"
            << "04/06/2021,155,04:30:00"
            << "," << QList<int>{3, 4, 5, 6} << QStringList{"nan", "inf"};
        QTest::newRow("heat-pulse velocities") << "sample3.jxw"
                                               << "sample3.csv"
                                               << "03/06/2021,12:30:00"
                                               << "," << QList<int>{2, 3} << QStringList{"nan", ""};
    }
    void missingLineGivesTheFileWithoutIt()
    {
        const LineCopies row = copiesOfRow(m_folder.path());
        QVERIFY(!row.marked.isEmpty() && !row.without.isEmpty());

        QVERIFY(open(row.without, row.project));
        const SeriesByLeaf expected = everySeries();
        QVERIFY(open(row.marked, row.project));
        const SeriesByLeaf actual = everySeries();
        QVERIFY(expected.size() > 8);
        QCOMPARE(actual.keys(), expected.keys());
        for (auto leaf = expected.cbegin(); leaf != expected.cend(); ++leaf) {
            // The marked file keeps the line's time: compare at the times the
            // file without it holds, in order (the daily steps repeat a time).
            const QString difference = differences(actual[leaf.key()], leaf.value(), Extra::Any);
            QVERIFY2(difference.isEmpty(), qPrintable(leaf.key().join(" / ") + ": " + difference));
        }
    }

    // Every value field of one line holding no number (text, a number with
    // blanks or group separators inside): every series of the sensor is what
    // the file without that line gives, and the load names the line.
    void lineWithoutNumbersGivesTheFileWithoutIt_data()
    {
        addLineColumns();
        const auto add = [](const char* name, const QString& project, const QString& data,
                            const QString& line, const QString& delimiter, const QList<int>& fields) {
            QTest::newRow(name) << project << data << line << delimiter << fields
                                << noNumbers(delimiter.at(0));
        };
        add("HFD", "sample1.jxw", "sample1.csv", "09/06/2021,08:00:00", ",", {2, 3, 4, 5, 6, 7, 8, 9});
        add("HFD, decimal commas", "sample6.jxw", "sample6_field.csv", "12/06/2021;06:15:00", ";",
            {2, 3, 4, 5, 6, 7});
        add("TDP", "sample8_tdp.jxw", "sample8_tdp.csv", "05/06/2021;156;05:15:00", ";", {3, 4, 5});
        add("Dynagage", "sample7_dynagage.jxw", "sample7_dynagage.csv", "04/06/2021,155,04:30:00", ",",
            {3, 4, 5, 6});
        add("heat-pulse velocities", "sample3.jxw", "sample3.csv", "03/06/2021,12:30:00", ",", {2, 3});
    }
    void lineWithoutNumbersGivesTheFileWithoutIt()
    {
        QFETCH(QString, line);
        QFETCH(QList<int>, fields);
        const LineCopies row = copiesOfRow(m_folder.path());
        QVERIFY(!row.marked.isEmpty() && !row.without.isEmpty());

        QVERIFY(open(row.without, row.project));
        const SeriesByLeaf expected = everySeries();
        QStringList warnings;
        QVERIFY(open(row.marked, row.project, &warnings));
        const SeriesByLeaf actual = everySeries();
        QVERIFY(expected.size() > 8);
        QCOMPARE(actual.keys(), expected.keys());
        for (auto leaf = expected.cbegin(); leaf != expected.cend(); ++leaf) {
            const QString difference = differences(actual[leaf.key()], leaf.value(), Extra::Any);
            QVERIFY2(difference.isEmpty(), qPrintable(leaf.key().join(" / ") + ": " + difference));
        }
        const int number = lineNumber(row.marked, row.data, line);
        QVERIFY(number > 0);
        const QString unnamed = unnamedCells(warnings, number, fields);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed));
    }

    // A stretch marked missing at the record's ends or inside it, every
    // field or one position's: every series holds, at every time either
    // file holds, what the file without those lines gives, and the daily
    // totals are that file's day by day (a day it has no total for has
    // none). Where one position alone is marked, the other positions' series
    // are the file's own, and the volumes and totals, which need every
    // position, those of the file without the lines.
    void missingStretchGivesTheFileWithoutIt_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<bool>("onePosition");
        QTest::addColumn<bool>("positionsApart"); // each position's flow from its own samples alone
        const struct {
            const char* name;
            const char* project;
            const char* data;
            const char* delimiter;
            const char* doy; // the day-of-year fields of the first, a middle and the last day
            const char* firstTime;
            const char* lastDay;
            const char* lastTime;
            QList<int> fields;
            QList<int> position;
        } layouts[] = {
            {"HFD",
             "sample1.jxw",
             "sample1.csv",
             ",",
             "",
             "00:00:00",
             "21/06/2021",
             "23:50:00",
             {2, 3, 4, 5, 6, 7, 8, 9},
             {4, 5}},
            {"HRM velocities",
             "sample3.jxw",
             "sample3.csv",
             ",",
             "",
             "00:00:00",
             "28/06/2021",
             "23:30:00",
             {2, 3},
             {2}},
            {"Dynagage",
             "sample7_dynagage.jxw",
             "sample7_dynagage.csv",
             ",",
             "152,161,172",
             "00:00:00",
             "21/06/2021",
             "23:45:00",
             {3, 4, 5, 6},
             {5}},
            {"TDP",
             "sample8_tdp.jxw",
             "sample8_tdp.csv",
             ";",
             "152;161;172",
             "00:00:00",
             "21/06/2021",
             "23:45:00",
             {3, 4, 5},
             {4}},
        };
        for (const auto& l : layouts) {
            const QString d = l.delimiter;
            const QStringList doy = QString(l.doy).split(d.at(0) == ';' ? ';' : ',');
            const auto day = [&](const QString& date, int k) {
                return date + d + (doy.size() == 3 ? doy[k] + d : QString());
            };
            const QString first = day("01/06/2021", 0), middle = day("10/06/2021", 1),
                          last = day(l.lastDay, 2);
            const auto row = [&](const char* stretch, const QStringList& lines, const QList<int>& fields,
                                 bool one) {
                QTest::addRow("%s, %s", l.name, stretch)
                    << QString(l.project) << QString(l.data) << d << lines << fields << one
                    << (QString(l.name) == "HRM velocities");
            };
            row("first line", {first + l.firstTime}, l.fields, false);
            row("last line", {last + l.lastTime}, l.fields, false);
            row("first day", {first}, l.fields, false);
            row("last day", {last}, l.fields, false);
            row("a middle day", {middle}, l.fields, false);
            row("one position on the first day", {first}, l.position, true);
        }
    }
    void missingStretchGivesTheFileWithoutIt()
    {
        QFETCH(QString, project);
        QFETCH(QString, data);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, fields);
        QFETCH(bool, onePosition);
        QFETCH(bool, positionsApart);
        const QString marked =
            copyMarkedLines(m_folder.filePath("marked"), data, lines, delimiter.at(0), fields);
        const QString without =
            copyMarkedLines(m_folder.filePath("without"), data, lines, delimiter.at(0), {});
        QVERIFY(!marked.isEmpty() && !without.isEmpty());

        QVERIFY(open(without, project));
        const SeriesByLeaf expected = everySeries();
        const DailyTotalsOf expectedDaily = dailyTotals();
        SeriesByLeaf original;
        if (onePosition) {
            QVERIFY(open(copyOfSamples("original"), project));
            original = everySeries();
        }
        QVERIFY(open(marked, project));
        const SeriesByLeaf actual = everySeries();
        const DailyTotalsOf actualDaily = dailyTotals();
        QVERIFY(expected.size() > 8);
        QCOMPARE(actual.keys(), expected.keys());
        for (auto leaf = expected.cbegin(); leaf != expected.cend(); ++leaf) {
            const Series& got = actual[leaf.key()];
            if (stepsPerDay(got) || stepsPerDay(leaf.value()))
                continue;
            const QString where = leaf.key().join(" / ");
            // The columns that are no sensor's signal are not marked.
            if (where.contains("Additional data"))
                continue;
            const QString difference = differences(got, leaf.value(), Extra::Bridged);
            if (difference.isEmpty())
                continue;
            // One position marked: a series is the file's own or the one
            // without the lines; the flows and means, which mix every position, are
            // neither, but the volumes still cover only the samples every
            // position holds.
            const bool flows =
                where.contains("flow rate") || where.contains("flow volume") || where.endsWith("/ Mean");
            const bool ownOrEdges = differences(got, original[leaf.key()], Extra::Bridged).isEmpty() ||
                                    (flows && differences(got, leaf.value(), Extra::Bridged, true).isEmpty());
            if (!onePosition || !ownOrEdges)
                QFAIL(qPrintable(where + ": " + difference));
        }
        // Day by day, over the days of either file.
        QList<QDate> days = expectedDaily.days + actualDaily.days;
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        for (const QDate& day : days) {
            const int k = expectedDaily.days.indexOf(day), i = actualDaily.days.indexOf(day);
            const double nan = std::numeric_limits<double>::quiet_NaN();
            for (const bool plus : {false, true}) {
                const double want = k < 0 ? nan : (plus ? expectedDaily.dailyPlus : expectedDaily.daily)[k];
                const double got = i < 0 ? nan : (plus ? actualDaily.dailyPlus : actualDaily.daily)[i];
                // One position marked, the others' flows are the file's own
                // except where each position's flow stands apart (velocities).
                const bool own = onePosition && !positionsApart && !std::isnan(want);
                QVERIFY2(own ? std::isfinite(got) : sameWithinRounding(got, want),
                         qPrintable(QString("%1%2: %3, without the lines %4")
                                        .arg(day.toString(Qt::ISODate), plus ? " (plus)" : "")
                                        .arg(got, 0, 'g', 12)
                                        .arg(want, 0, 'g', 12)));
            }
        }
    }

    // One field of a line marked missing: the K-values of its position are
    // those of the file without that line, every other position keeps its own.
    void missingFieldMovesOnlyItsPosition_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("marker");
        QTest::newRow("symmetric, nan") << "09/06/2021,08:00:00" << 4 << "nan";
        QTest::newRow("asymmetric, inf") << "09/06/2021,08:00:00" << 5 << "inf";
        QTest::newRow("symmetric, empty") << "15/06/2021,09:30:00" << 2 << "";
        QTest::newRow("asymmetric, -nan") << "03/06/2021,10:10:00" << 9 << "-nan";
        // A night sample, among those the K-values are fitted to.
        QTest::newRow("symmetric at night, nan") << "10/06/2021,02:00:00" << 6 << "nan";
        QTest::newRow("asymmetric at night, NaN") << "11/06/2021,23:30:00" << 3 << "NaN";
    }
    void missingFieldMovesOnlyItsPosition()
    {
        QFETCH(QString, line);
        QFETCH(int, field);
        QFETCH(QString, marker);
        const QString original = copyOfSamples("original");
        const QString same = copyMarked(m_folder.filePath("same"), "sample1.csv", line, ',');
        const QString marked =
            copyMarked(m_folder.filePath("marked"), "sample1.csv", line, ',', {field}, {marker});
        QVERIFY(!original.isEmpty() && !same.isEmpty() && !marked.isEmpty());
        QVERIFY(open(same, "sample1.jxw"));
        const QVector<QVector<double>> without = automaticKValues();
        QVERIFY(open(original, "sample1.jxw"));
        const QVector<QVector<double>> with = automaticKValues();
        QVERIFY(open(marked, "sample1.jxw"));
        const QVector<QVector<double>> actual = automaticKValues();
        // Each position keeps its own K-values or, for the field's position
        // alone, has those of the file without the line.
        QCOMPARE(actual.size(), with.size());
        const auto equal = [](const QVector<double>& a, const QVector<double>& b) {
            if (a.size() != b.size())
                return false;
            for (int w = 0; w < a.size(); ++w)
                if (!sameWithinRounding(a[w], b[w]))
                    return false;
            return true;
        };
        int moved = 0;
        for (int p = 0; p < actual.size(); ++p) {
            QVERIFY2(equal(actual[p], with[p]) || equal(actual[p], without[p]),
                     qPrintable(QString("position %1").arg(p)));
            moved += equal(actual[p], with[p]) ? 0 : 1;
        }
        QVERIFY(moved <= 1);
    }
};

CORVANE_TEST_MAIN(TestMissingValues)
#include "tst_missingvalues.moc"

#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "Globals.h"
#include "MainWindow.h"
#include "Period.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "SeriesPath.h"
#include "Settings.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace
{
struct Expected {
    QString sensor;
    int kind;
    double minLitresPerDay;
    double maxLitresPerDay;
    // The days a gap covers in part: the only ones without a total.
    QList<QDate> withoutTotal = {};
};

} // namespace

Q_DECLARE_METATYPE(QList<Expected>)

namespace
{
bool allFinite(const QVector<double>& values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Mean of the total flow rate over the samples whose hour of day lies in [from, to).
double meanBetweenHours(const QVector<QDateTime>& times, const QVector<double>& rates, int from, int to)
{
    double sum = 0;
    int count = 0;
    for (int i = 0; i < times.size(); ++i) {
        const int hour = times.at(i).time().hour();
        if (hour >= from && hour < to) {
            sum += rates.at(i);
            ++count;
        }
    }
    return count ? sum / count : 0.0;
}

// Every selection path of a sap-flow sensor's Files-window tree that names a series.
QList<QStringList> seriesPaths(const QString& file, const QString& sensor, const Settings* settings,
                               const DataContainer* data)
{
    QList<QStringList> paths;
    for (const SeriesGroup& group : SeriesPath::groups(settings, data)) {
        for (const SeriesLeaf& leaf : group.leaves) {
            if (group.subGroups.isEmpty())
                paths << QStringList{file, sensor, group.label, leaf.label};
            for (const SeriesSubGroup& sub : group.subGroups)
                paths << QStringList{file, sensor, group.label, sub.label, leaf.label};
        }
    }
    return paths;
}
} // namespace

// Every sample project opens through the main window without a single prompt,
// and every sensor in it ends its chain with finite flow rates and daily
// totals that suit its tree.
class TestSamples : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    MainWindow* m_window = nullptr;
    QString m_samples;

    QString samplePath(const QString& name) const { return m_samples + "/" + name; }

    void open(const QString& project)
    {
        ScriptedPrompts prompts;
        m_window->openProject(samplePath(project));
        QVERIFY2(prompts.records().isEmpty(),
                 qPrintable(prompts.records().isEmpty()
                                ? QString()
                                : prompts.records().first().title + ": " + prompts.records().first().text +
                                      "\n" + prompts.records().first().details));
        QCOMPARE(g_projectFileName, samplePath(project));
    }

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        m_samples = g_documentsFolder + "/Corvane/samples";
        for (const char* name : {"sample1.jxw", "sample5.bin", "sample6_nonqelt.txt", "sample8_tdp.jxw"})
            QVERIFY2(QFile::exists(samplePath(name)), name);
    }

    void cleanupTestCase() { delete m_window; }

    void sensorsEndWithPlausibleFlows_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QList<Expected>>("expected");
        // Whole-day totals in litres, for the size of each tree: about half the
        // driest day to well over the sunniest one, so that a lost factor of two
        // (area, units, time step) shows.
        QTest::newRow("HFD text layout")
            << "sample1.jxw" << QList<Expected>{{"Oak Plot A (HFD8-1042)", 0, 15.0, 100.0}};
        QTest::newRow("generic layout, filters, moving window")
            << "sample2.jxw"
            << QList<Expected>{{"HFD8-2001", 0, 8.0, 75.0, {QDate(2021, 6, 12)}},
                               {"HFD8-2002", 0, 5.0, 50.0}};
        QTest::newRow("meter file") << "sample3.jxw" << QList<Expected>{{"Chestnut 3 (2107)", 1, 6.0, 80.0}};
        QTest::newRow("serial header, decimal commas")
            << "sample4.jxw" << QList<Expected>{{"Pine 4 (WZK3307)", 1, 4.0, 60.0}};
        QTest::newRow("raw heat pulses and velocities")
            << "sample5.jxw"
            << QList<Expected>{{"Walnut 5 (R6-0815)", 2, 10.0, 70.0},
                               {"Walnut 5 (VQJ-0815)", 1, 6.0, 70.0},
                               {"VQJ-0816", 1, 3.0, 40.0}};
        QTest::newRow("field site") << "sample6.jxw"
                                    << QList<Expected>{{"Beech 12 (HFD8-3110)", 0, 7.0, 70.0}};
        QTest::newRow("Dynagage") << "sample7_dynagage.jxw"
                                  << QList<Expected>{{"Sunflower 7 (D-7731)", 3, 0.2, 2.5}};
        QTest::newRow("TDP") << "sample8_tdp.jxw"
                             << QList<Expected>{{"Douglas fir 8 (T-5521)", 4, 12.0, 110.0}};
    }

    void sensorsEndWithPlausibleFlows()
    {
        QFETCH(QString, project);
        QFETCH(QList<Expected>, expected);
        open(project);
        Files* files = Files::instance();
        QList<Expected> found;
        for (const QString& path : files->fileNames()) {
            File* file = files->file(path);
            for (int i = 0; i < file->sensorNames.size(); ++i) {
                const QString name = file->sensorNames.at(i);
                DataContainer* data = file->sensorData(name);
                Settings* settings = file->sensorSettings(name);
                QVERIFY(data && settings);
                auto match = std::find_if(expected.begin(), expected.end(),
                                          [&](const Expected& e) { return e.sensor == name; });
                QVERIFY2(match != expected.end(), qPrintable("unexpected sensor " + name));
                QCOMPARE(settings->sensorKind, match->kind);
                found << *match;

                const int n = data->numPositions;
                const DataContainer::Series flow = data->flowRate();
                const int samples = data->dateTimes().size();
                QVERIFY2(samples > 48, qPrintable(name));
                QVERIFY2(flow.size() == n + 7, qPrintable(name));
                for (int row = 0; row <= n + 2; ++row) {
                    QCOMPARE(flow.at(row).size(), samples);
                    QVERIFY2(allFinite(flow.at(row)),
                             qPrintable(QString("%1: flow rate row %2").arg(name).arg(row)));
                }
                const QVector<double> total = flow.at(n);
                // Sap flows by day: the hours around noon carry many times the flow of the small hours.
                const double night = meanBetweenHours(data->dateTimes(), total, 0, 4);
                const double noon = meanBetweenHours(data->dateTimes(), total, 11, 15);
                QVERIFY2(noon > 0 && std::fabs(night) < 0.1 * noon,
                         qPrintable(QString("%1: night %2, noon %3 cm3/h").arg(name).arg(night).arg(noon)));

                const QVector<double> daily = data->flowRateDaily();
                const QList<QDate> days = data->flowRateDailyDates;
                QVERIFY2(daily.size() >= 3 && days.size() == daily.size(), qPrintable(name));
                // Only a day that a gap covers has no total: sample2's first
                // sensor has three hours of 12 June removed.
                for (int d = 0; d < daily.size(); ++d)
                    QVERIFY2(std::isfinite(daily.at(d)) != match->withoutTotal.contains(days.at(d)),
                             qPrintable(QString("%1 %2").arg(name, days.at(d).toString())));
                // First and last days may be cut short; the whole days in between must suit the tree.
                for (int d = 1; d + 1 < daily.size(); ++d) {
                    if (std::isnan(daily.at(d)))
                        continue;
                    const double litres = daily.at(d) / 1000.0;
                    QVERIFY2(litres >= match->minLitresPerDay && litres <= match->maxLitresPerDay,
                             qPrintable(QString("%1 day %2: %3 L").arg(name).arg(d).arg(litres)));
                }
            }
        }
        QCOMPARE(found.size(), expected.size());
    }

    // What the projects set beyond the defaults arrives where the calculations use it.
    void storedChoicesReachTheCalculations()
    {
        Files* files = Files::instance();

        open("sample2.jxw");
        Settings* drifting = files->file(samplePath("sample2.csv"))->sensorSettings("HFD8-2001");
        QCOMPARE(drifting->periods.current()->kValuesBasedOn, 1);
        QCOMPARE(drifting->periods.current()->kValuesWindowSize, 3);
        QCOMPARE(drifting->dataFilters.size(), 2);
        DataContainer* filtered = files->file(samplePath("sample2.csv"))->sensorData("HFD8-2001");
        QVERIFY(filtered->dateTimes().size() <
                files->file(samplePath("sample2.csv"))->sensorData("HFD8-2002")->dateTimes().size());

        for (const auto& [project, dataFile, sensor] :
             {std::make_tuple("sample7_dynagage.jxw", "sample7_dynagage.csv", "Sunflower 7 (D-7731)"),
              std::make_tuple("sample8_tdp.jxw", "sample8_tdp.csv", "Douglas fir 8 (T-5521)")}) {
            open(project);
            Settings* settings = files->file(samplePath(dataFile))->sensorSettings(sensor);
            QCOMPARE(settings->dimensionsType, 1);
            QVERIFY2(settings->stemDiameters.size() > 100, project);
        }
    }

    // Every series the Files window offers for a sample sensor, in every
    // module that applies to its kind, has data to draw: a curve that is
    // mostly finite and not flat. Flat series are those that are meant to be.
    void everyModuleHasCurves_data()
    {
        QTest::addColumn<QString>("project");
        for (const char* project : {"sample1.jxw", "sample2.jxw", "sample3.jxw", "sample4.jxw", "sample5.jxw",
                                    "sample6.jxw", "sample7_dynagage.jxw", "sample8_tdp.jxw"})
            QTest::newRow(project) << QString(project);
    }

    void everyModuleHasCurves()
    {
        QFETCH(QString, project);
        open(project);
        Files* files = Files::instance();
        int checked = 0;
        for (const QString& path : files->fileNames()) {
            File* file = files->file(path);
            for (const QString& sensor : file->sensorNames) {
                Settings* settings = file->sensorSettings(sensor);
                const QList<QStringList> paths =
                    seriesPaths(path, sensor, settings, file->sensorData(sensor));
                QVERIFY2(paths.size() >= 5, qPrintable(sensor));
                for (const QStringList& series : paths) {
                    const QString label = series.mid(1).join(" / ");
                    QVector<QDateTime> dates;
                    QVector<double> values, seconds;
                    QVERIFY2(files->getDataForPath(series, &dates, &values, &seconds), qPrintable(label));
                    QVERIFY2(values.size() > 10 && values.size() == dates.size(), qPrintable(label));
                    int finite = 0;
                    double lo = INFINITY, hi = -INFINITY;
                    for (double v : values) {
                        if (!std::isfinite(v))
                            continue;
                        ++finite;
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                    QVERIFY2(finite >= 0.9 * values.size(), qPrintable(label));
                    // Flat by design: a K-value for the entire period, a fixed Ksh, a TDP
                    // period maximum, error codes, a logger's fixed settings, and no
                    // flow beyond the last position where the positions span the sapwood.
                    const bool flatByDesign =
                        (label.contains("K-values") && settings->periods.current()->kValuesBasedOn == 0) ||
                        label.contains("Ksh in use") || label.contains("Errors") ||
                        (label.contains("dTmax") && settings->sensorKind == 4) ||
                        label.contains("Additional data") || (label.endsWith("Flow+") && lo == 0 && hi == 0);
                    if (!flatByDesign)
                        QVERIFY2(hi > lo, qPrintable(label + ": flat"));
                    ++checked;
                }
            }
        }
        QVERIFY(checked > 0);
    }

    // A sample saved without a change is written back byte for byte: the
    // samples are files this program writes, and nothing they store is lost
    // on the way through the project model.
    void savingASampleWritesItBack_data()
    {
        QTest::addColumn<QString>("project");
        for (const char* project : {"sample1.jxw", "sample2.jxw", "sample3.jxw", "sample4.jxw", "sample5.jxw",
                                    "sample6.jxw", "sample7_dynagage.jxw", "sample8_tdp.jxw"})
            QTest::newRow(project) << QString(project);
    }

    void savingASampleWritesItBack()
    {
        QFETCH(QString, project);
        open(project);
        const QString resaved = samplePath("resaved.jxw");
        QVERIFY(m_window->saveProject(resaved));
        QFile original(samplePath(project)), written(resaved);
        QVERIFY(original.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
        const QList<QByteArray> expected = original.readAll().split('\n'),
                                actual = written.readAll().split('\n');
        written.remove();
        for (int i = 0; i < std::min(expected.size(), actual.size()); ++i)
            QVERIFY2(expected.at(i) == actual.at(i),
                     qPrintable(QString("line %1:\n%2\n%3").arg(i + 1).arg(expected.at(i), actual.at(i))));
        QCOMPARE(actual.size(), expected.size());
    }

    // The committed samples are exactly what the generator writes, so they can
    // be regenerated after a change of the model and nobody edits them by hand.
    void committedSamplesAreWhatTheGeneratorWrites()
    {
        const QString source = QDir(testDataPath("../..")).absolutePath();
        QTemporaryDir out;
        QProcess generator;
        generator.start("python3", {source + "/scripts/make-samples", "--out", out.path()});
        if (!generator.waitForStarted())
            QSKIP("python3 is not available");
        QVERIFY(generator.waitForFinished(120000));
        QVERIFY2(generator.exitCode() == 0, generator.readAllStandardError().constData());
        const QStringList names = QDir(source + "/resources/samples").entryList(QDir::Files);
        QCOMPARE(names.size(), 22);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), names);
        for (const QString& name : names) {
            QFile committed(source + "/resources/samples/" + name), written(out.path() + "/" + name);
            QVERIFY(committed.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
            QVERIFY2(committed.readAll() == written.readAll(), qPrintable(name));
        }
    }

    // The field site's Visualise graphs find data for every curve.
    void visualiseCurvesHaveData()
    {
        open("sample6.jxw");
        QVERIFY(m_window->stream().count("<VisualizeGraph ") == 2);
        const QList<QStringList> paths = {
            {samplePath("sample6_field.csv"), "Beech 12 (HFD8-3110)", "Sap flow rate (cm^3.h^-1)", "Total"},
            {samplePath("sample6_nonqelt.txt"), "VPD (kPa)"},
            {samplePath("sample6_nonqelt.txt"), QString::fromUtf8("Global radiation (W/m\u00b2)")},
            {samplePath("sample6_psychrometer.csv"), "Stem psychrometer Beech 12 (PSY-0412)",
             "Corrected Water Potential (MPa)"}};
        for (const QStringList& path : paths) {
            QVector<QDateTime> dates;
            QVector<double> values, seconds;
            QVERIFY2(Files::instance()->getDataForPath(path, &dates, &values, &seconds),
                     qPrintable(path.join("@")));
            QVERIFY2(values.size() == dates.size() && values.size() > 100 && allFinite(values),
                     qPrintable(path.join("@")));
        }
    }
};

CORVANE_TEST_MAIN(TestSamples)
#include "tst_samples.moc"

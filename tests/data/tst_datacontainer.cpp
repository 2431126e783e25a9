/*
 * Checks the data store on members filled by hand, without reading a data file. The tests cover
 * the depth labels, the cut to the moving window, the conversion to display units, what init
 * clears and what it keeps, and a load that fails. The store reaches its settings through a
 * pointer, so tests that need them declare the Settings first and let them outlive the store.
 * Display units live in the shared Preferences instance, and the test that changes them has to put
 * them back.
 */
#include "DataContainer.h"
#include "Period.h"
#include "Preferences.h"
#include "Settings.h"
#include "TestMain.h"

class TestDataContainer : public QObject
{
    Q_OBJECT

    struct UnitsScope {
        // Restores the preferred units after a test changed them.
        Preferences* p = Preferences::instance();
        // Read through p, which is declared above them and so is initialised first. The copies are
        // taken when the scope object is created.
        QString velocity = p->currentVelocityUnit, flux = p->currentFluxDensityUnit;
        QString flow = p->currentFlowRateUnit, volume = p->currentVolumeUnit;
        // Runs on every way out of the test, also when a failed QCOMPARE returns early, so later
        // tests find the units as they were.
        ~UnitsScope()
        {
            p->currentVelocityUnit = velocity;
            p->currentFluxDensityUnit = flux;
            p->currentFlowRateUnit = flow;
            p->currentVolumeUnit = volume;
        }
    };

    // Looks a unit up by its factor, so the tests don't depend on how units are spelled. The two
    // lists run parallel; the first exact match wins, and an empty string means that no unit has
    // this factor.
    static QString unitWithMultiplier(const QStringList& units, const QList<double>& multipliers, double m)
    {
        for (int i = 0; i < units.size(); ++i)
            if (multipliers.at(i) == m)
                return units.at(i);
        return QString();
    }

private slots:
    void newStoreIsEmpty()
    {
        DataContainer data;
        QVERIFY(!data.settings);
        QCOMPARE(data.numPositions, 0);
        QVERIFY(data.errorString.isEmpty());
        // No settings are attached at this point, so an empty store has to answer these calls
        // without them.
        QVERIFY(data.positions().isEmpty());
        QVERIFY(data.positionsStringList().isEmpty());
        QVERIFY(!data.beginDateTimeAll().isValid());
        QVERIFY(!data.endDateTimeAll().isValid());
        QVERIFY(data.fluxDensity().isEmpty());
        QVERIFY(data.flowRate().isEmpty());
        QVERIFY(data.asymmetricDegreesMovingWindow().isEmpty());
    }

    void positions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QVector<double>>("xylemRadii"); // a loaded stem-diameter series, or none
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("depths");
        const QVector<double> fixed;
        // Depths run from the innermost position to the outermost, and the labels mark both ends.
        QTest::newRow("HFD") << 0 << 3 << fixed << QStringList{"2.5 cm (inner)", "1.5 cm", "0.5 cm (outer)"}
                             << QList<double>{2.5, 1.5, 0.5};
        QTest::newRow("HRM velocities")
            << 1 << 2 << fixed << QStringList{"2.25 cm (inner)", "0.75 cm (outer)"}
            << QList<double>{2.25, 0.75};
        QTest::newRow("HRM raw") << 2 << 2 << fixed << QStringList{"2.25 cm (inner)", "0.75 cm (outer)"}
                                 << QList<double>{2.25, 0.75};
        // A single position has no inner or outer end, so its label is the bare depth.
        QTest::newRow("Dynagage") << 3 << 1 << fixed << QStringList{"0.5 cm"} << QList<double>{0.5};
        // Half the first radius of the series, with six significant digits.
        QTest::newRow("Dynagage with a stem-diameter series")
            << 3 << 1 << QVector<double>{2.0 / 3.0, 5.0} << QStringList{"0.333333 cm"}
            << QList<double>{1.0 / 3.0};
        QTest::newRow("TDP") << 4 << 2 << fixed << QStringList{"0.65 cm (inner)", "0.15 cm (outer)"}
                             << QList<double>{0.65, 0.15};
        // A kind without known depths still gets one entry per position, each at depth 0, and the
        // end labels stay.
        QTest::newRow("other kind") << 7 << 2 << fixed << QStringList{"0 cm (inner)", "0 cm (outer)"}
                                    << QList<double>{0, 0};
    }

    void positions()
    {
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(QVector<double>, xylemRadii);
        Settings settings;
        settings.sensorKind = kind;
        // Only the row with a series switches the dimensions to the file. Its first radius, 2/3,
        // gives the depth 1/3, and the second radius, 5.0, has no effect.
        if (!xylemRadii.isEmpty()) {
            settings.dimensionsType = DimensionsType::FromFile;
            settings.xylemRadii = xylemRadii;
        }
        DataContainer data;
        data.settings = &settings;
        data.numPositions = count;
        // QTEST compares with the named column of the current data row, so the expected values
        // need no QFETCH.
        QTEST(data.positionsStringList(), "labels");
        QTEST(data.positions(), "depths");
    }

    // Whole days from the window's first to its last day, in time order.
    void movingWindowCutsWholeDays()
    {
        Settings settings;
        settings.sensorKind = 0;
        DataContainer data;
        data.settings = &settings;
        data.numPositions = 2;
        const QDate day(2020, 6, 1);
        settings.periods.setNumPositions(2);
        settings.periods.add(QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(3), QTime(0, 0)));
        // Only the second and third times count for a window of 2 June. The fourth is midnight of
        // the next day and falls outside. The last lies on 2 June again but comes after a later
        // time, and the expected cut leaves it out.
        const QVector<QDateTime> times = {
            QDateTime(day, QTime(12, 0)), QDateTime(day.addDays(1), QTime(0, 0)),
            QDateTime(day.addDays(1), QTime(23, 59, 59)), QDateTime(day.addDays(2), QTime(0, 0)),
            QDateTime(day.addDays(1), QTime(12, 0))};
        data.m_dateTimes = times;
        data.m_asymmetricDegrees = {{1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}};
        data.m_sMinusA = {{1, 2, 3}, {}}; // shorter rows are read as far as they go

        settings.kValueDay = day.addDays(1);
        QVERIFY(settings.periods.current()->kValuePeriod(settings.kValueDay));
        QCOMPARE(data.asymmetricDegreesMovingWindow(), (DataContainer::Series{{2, 3}, {20, 30}}));
        // The first row ends inside the window and still gives its two values; the empty row stays
        // in place as an empty row, so rows keep matching positions.
        QCOMPARE(data.sMinusAMovingWindow(), (DataContainer::Series{{2, 3}, {}}));

        // An invalid day gives one empty row per position, not an empty series, so callers can
        // still index by position.
        settings.kValueDay = QDate();
        QCOMPARE(data.asymmetricDegreesMovingWindow(), DataContainer::Series(2));

        // No current period.
        settings.kValueDay = day.addDays(1);
        settings.periods.init();
        QCOMPARE(data.sOverAMovingWindow(), DataContainer::Series(2));
    }

    void accessorsConvertToDisplayUnits()
    {
        // Must come before the first change of a unit, because it saves the units in force when it
        // is created.
        UnitsScope units;
        Preferences* p = Preferences::instance();
        DataContainer data;
        data.numPositions = 1;
        // With one position, rows 0 to 3 hold rates and rows 4 to 7 volumes. A value of 5 in row 4
        // therefore comes out as 5 * 0.001 = 0.005, while the 4 in row 3 stays 4.
        data.m_flowRate = {{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}};
        data.m_flowRateDaily = {100};
        data.m_fluxDensity = {{2}, {3}};
        p->currentFlowRateUnit = unitWithMultiplier(p->flowRateUnits, p->flowRateMultipliers, 1.0);
        p->currentVolumeUnit = unitWithMultiplier(p->volumeUnits, p->volumeMultipliers, 0.001);
        p->currentFluxDensityUnit = unitWithMultiplier(p->fluxDensityUnits, p->fluxDensityMultipliers, 1.0);
        // The lookup gives an empty string when no unit has the factor 0.001; without this check
        // the comparisons below would fail with no hint of the cause.
        QVERIFY(!p->currentVolumeUnit.isEmpty());
        // Rates (rows up to n + 2) unchanged, volume rows times 0.001.
        QCOMPARE(data.flowRate(),
                 (DataContainer::Series{{1}, {2}, {3}, {4}, {0.005}, {0.006}, {0.007}, {0.008}}));
        // Daily values are amounts, not rates, so they take the volume factor: 100 * 0.001 = 0.1.
        QCOMPARE(data.flowRateDaily(), QVector<double>{0.1});
        QCOMPARE(data.fluxDensity(), data.m_fluxDensity);
        // The members stay in internal units.
        QCOMPARE(data.m_flowRate.at(7).at(0), 8.0);

        data.m_rawVelocities = {{10}, {20}};
        data.m_correctedVelocities = {{10}, {20}, {15}};
        data.m_flowRateDailyPlus = {50};
        p->currentVelocityUnit = unitWithMultiplier(p->velocityUnits, p->velocityMultipliers, 24.0);
        // The factor 24 applies to raw and corrected rows alike, including the third corrected
        // row, which has no raw counterpart: 15 * 24 = 360.
        QCOMPARE(data.rawVelocities(), (DataContainer::Series{{240}, {480}}));
        QCOMPARE(data.correctedVelocities(), (DataContainer::Series{{240}, {480}, {360}}));
        QCOMPARE(data.flowRateDailyPlus(), QVector<double>{0.05});

        // Every multiplier 1.0: the stored values as they are.
        p->currentVelocityUnit = unitWithMultiplier(p->velocityUnits, p->velocityMultipliers, 1.0);
        // The flow rate and flux density units already have the factor 1.0 from above, so these
        // two changes are enough to make every factor 1.0.
        p->currentVolumeUnit = unitWithMultiplier(p->volumeUnits, p->volumeMultipliers, 1.0);
        QCOMPARE(data.flowRate(), data.m_flowRate);
        QCOMPARE(data.correctedVelocities(), data.m_correctedVelocities);
        QCOMPARE(data.flowRateDailyPlus(), data.m_flowRateDailyPlus);
    }

    void initKeepsTotalsAndTdpSeries()
    {
        DataContainer data;
        data.numPositions = 2;
        data.errorString = "x";
        data.m_flowRateDaily = {1};
        data.flowRateDailyDates = {QDate(2020, 1, 1)};
        data.tdpDeltaTAll = {{1}};
        data.tdpDeltaTMax = {{2}};
        data.rawTemperaturesSampleCountsAll = {3};
        data.sumA = {4};
        data.dateTimesAll = {QDateTime(QDate(2020, 1, 1), QTime(0, 0))};
        data.m_correctedVelocities = {{1}};
        data.additionalDataNames = QStringList{"a"};
        // One store is loaded again and again, and init splits its members in two: the readings,
        // names, position count and error text go, while the daily totals, the tdp series, the
        // sample counts and sumA stay. Code that relies on a clean store must reset the second
        // group itself.
        data.init();
        QCOMPARE(data.numPositions, 0);
        QVERIFY(data.errorString.isEmpty());
        QVERIFY(data.dateTimesAll.isEmpty());
        QVERIFY(data.m_correctedVelocities.isEmpty());
        QVERIFY(data.additionalDataNames.isEmpty());
        QCOMPARE(data.m_flowRateDaily.size(), 1);
        QCOMPARE(data.flowRateDailyDates.size(), 1);
        QCOMPARE(data.tdpDeltaTAll.size(), 1);
        QCOMPARE(data.tdpDeltaTMax.size(), 1);
        QCOMPARE(data.rawTemperaturesSampleCountsAll.size(), 1);
        QCOMPARE(data.sumA.size(), 1);
    }

    void unknownFileKindFails()
    {
        Settings settings;
        DataContainer data;
        data.settings = &settings;
        // The test does not create this file. It checks that the load fails with some text, not
        // with which one, and that no period is added to the settings.
        settings.dataFileName = "/tmp/data.dat";
        QVERIFY(!data.load());
        QVERIFY(!data.errorString.isEmpty());
        QVERIFY(settings.periods.periods.isEmpty());
    }
};

CORVANE_TEST_MAIN(TestDataContainer)
#include "tst_datacontainer.moc"

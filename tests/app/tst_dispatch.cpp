/*
 * Checks which recalculation stages run, and in what order, for each request, sensor kind and
 * stale flag. Most tests go through one helper, which builds fresh settings and data, hands
 * Recalculation a callback that records stages in place of computing them, and returns the list or
 * a log. Table rows give the request and the expected outcome. The last test uses the real stages
 * instead and passes when they run through on empty data.
 */
#include "DataContainer.h"
#include "Recalculation.h"
#include "Settings.h"
#include "TestMain.h"

using Stage = Recalculation::Stage;
// QTest stores table values through the meta-type system, so the list type is declared here, at
// global scope and ahead of its first use in addColumn and QFETCH.
Q_DECLARE_METATYPE(QList<Stage>)

namespace
{
const char* stageName(Stage stage)
{
    // Indexed by the enumerator's number: the order must match Recalculation::Stage, and a new
    // stage needs its name at the same position, or the lookup returns a wrong name or reads past
    // the end.
    static const char* const names[] = {"extract",  "K",   "K-corrected",          "flux density", "TDP",
                                        "Dynagage", "raw", "corrected velocities", "flow rate"};
    return names[int(stage)];
}

QString describe(const QList<Stage>& stages)
{
    QStringList names;
    for (Stage stage : stages)
        names << stageName(stage);
    return names.join(", ");
}

// The request to issue, named after the Recalculation method it leads to. The tables carry it as
// an int, so the tests cast it back before the switch.
enum Slot {
    FromPeriod,
    FromKValues,
    FromRawVelocity,
    FromFluxDensityOrVelocity,
    FromCalculations,
    FromFlowRate
};
} // namespace

// Which stages each recalculation request reruns, per sensor kind, observed
// through a recording stage runner.
class TestDispatch : public QObject
{
    Q_OBJECT

private:
    // Issues one request on an otherwise default sensor and returns the stages in the order they
    // were asked for. Kinds follow the row names below: 0 HFD, 1 HRM with logged velocities, 2 HRM
    // raw, 3 Dynagage, 4 TDP. With busyLog, cursor switches and stage names go into the same list,
    // so their relative order can be checked.
    QList<Stage> run(Slot slot, int kind, bool stale, QStringList* busyLog = nullptr,
                     int algorithm = HrmAlgorithm::Hrm)
    {
        // Declared before the data that points to it, so it is destroyed after it.
        Settings settings;
        settings.sensorKind = kind;
        settings.hrmAlgorithm = algorithm;
        DataContainer data;
        data.settings = &settings;
        data.recalculationRequired = stale;
        QList<Stage> stages;
        Recalculation recalculation(
            [&](bool busy) {
                if (busyLog)
                    *busyLog << (busy ? "wait" : "arrow");
            },
            [&](Stage stage, DataContainer* container) {
                // On a mismatch QCOMPARE marks the test as failed and returns from this lambda
                // only: the request carries on, but the stage is missing from the result.
                QCOMPARE(container, &data);
                stages << stage;
                if (busyLog)
                    *busyLog << stageName(stage);
            });
        switch (slot) {
        case FromPeriod:
            recalculation.fromPeriod(&settings, &data);
            break;
        case FromKValues:
            recalculation.fromKValues(&settings, &data);
            break;
        case FromRawVelocity:
            recalculation.fromRawVelocity(&settings, &data);
            break;
        case FromFluxDensityOrVelocity:
            recalculation.fromFluxDensityOrVelocity(&settings, &data);
            break;
        case FromCalculations:
            recalculation.fromCalculations(&settings, &data);
            break;
        case FromFlowRate:
            recalculation.fromFlowRate(&settings, &data);
            break;
        }
        return stages;
    }

private slots:
    void stagesPerRequestAndKind_data()
    {
        QTest::addColumn<int>("slot");
        // QFETCH finds a column by the variable's name, so these names and types must match the
        // fetching test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<QList<Stage>>("expected");
        const Stage X = Stage::ExtractCurrentPeriod, K = Stage::KValues, KC = Stage::KCorrectedSignals,
                    FD = Stage::FluxDensity, TDP = Stage::Tdp, DYN = Stage::Dynagage,
                    RAW = Stage::RawVelocities, CV = Stage::CorrectedVelocities, FR = Stage::FlowRate;
        // The whole chains.
        QTest::newRow("period HFD stale") << int(FromPeriod) << 0 << true << QList<Stage>{X, K, KC, FD, FR};
        // Without the stale flag only the K fit drops out; the corrected signals are still derived
        // again from the newly extracted period.
        QTest::newRow("period HFD") << int(FromPeriod) << 0 << false << QList<Stage>{X, KC, FD, FR};
        QTest::newRow("period HRM velocities") << int(FromPeriod) << 1 << true << QList<Stage>{X, CV, FR};
        QTest::newRow("period HRM raw") << int(FromPeriod) << 2 << true << QList<Stage>{X, RAW, CV, FR};
        QTest::newRow("period Dynagage") << int(FromPeriod) << 3 << true << QList<Stage>{X, DYN, FR};
        QTest::newRow("period TDP") << int(FromPeriod) << 4 << true << QList<Stage>{X, TDP, FR};
        // 7 is a kind with no stages of its own, so the request ends after the extraction, without
        // even a flow rate.
        QTest::newRow("period unknown kind") << int(FromPeriod) << 7 << true << QList<Stage>{X};
        // K-value edits refit only after the signals changed.
        QTest::newRow("K-values HFD") << int(FromKValues) << 0 << false << QList<Stage>{KC, FD, FR};
        QTest::newRow("K-values HFD stale") << int(FromKValues) << 0 << true << QList<Stage>{K, KC, FD, FR};
        // A request meant for another kind runs only the stages the sensor has.
        QTest::newRow("K-values HRM raw stale") << int(FromKValues) << 2 << true << QList<Stage>{CV, FR};
        QTest::newRow("K-values TDP") << int(FromKValues) << 4 << true << QList<Stage>{TDP, FR};
        // The heat balance does not depend on this request: DYN is expected only from the period
        // and calculations requests.
        QTest::newRow("K-values Dynagage") << int(FromKValues) << 3 << true << QList<Stage>{FR};
        QTest::newRow("raw HRM raw") << int(FromRawVelocity) << 2 << false << QList<Stage>{RAW, CV, FR};
        QTest::newRow("raw HFD") << int(FromRawVelocity) << 0 << false << QList<Stage>{FD, FR};
        QTest::newRow("raw HRM velocities") << int(FromRawVelocity) << 1 << false << QList<Stage>{CV, FR};
        // The stale flag is set, yet no K stage is expected, because this request enters the chain
        // after the K-values.
        QTest::newRow("flux HFD") << int(FromFluxDensityOrVelocity) << 0 << true << QList<Stage>{FD, FR};
        QTest::newRow("velocity HRM velocities")
            << int(FromFluxDensityOrVelocity) << 1 << true << QList<Stage>{CV, FR};
        QTest::newRow("velocity HRM raw")
            << int(FromFluxDensityOrVelocity) << 2 << true << QList<Stage>{CV, FR};
        QTest::newRow("flux Dynagage") << int(FromFluxDensityOrVelocity) << 3 << true << QList<Stage>{FR};
        QTest::newRow("flux TDP") << int(FromFluxDensityOrVelocity) << 4 << true << QList<Stage>{TDP, FR};
        // A stem-diameter edit: heat balance and flow rate for a Dynagage sensor, flow rate elsewhere.
        QTest::newRow("calculations Dynagage")
            << int(FromCalculations) << 3 << false << QList<Stage>{DYN, FR};
        QTest::newRow("calculations HFD") << int(FromCalculations) << 0 << false << QList<Stage>{FR};
        QTest::newRow("flow rate HFD") << int(FromFlowRate) << 0 << true << QList<Stage>{FR};
        QTest::newRow("flow rate Dynagage") << int(FromFlowRate) << 3 << true << QList<Stage>{FR};
        QTest::newRow("flow rate TDP") << int(FromFlowRate) << 4 << true << QList<Stage>{FR};
    }

    void stagesPerRequestAndKind()
    {
        QFETCH(int, slot);
        QFETCH(int, kind);
        QFETCH(bool, stale);
        QFETCH(QList<Stage>, expected);
        // Compared as text so that a failure prints stage names; the names are all different, so
        // equal text means equal lists.
        QCOMPARE(describe(run(Slot(slot), kind, stale)), describe(expected));
    }

    // TMAX's heat-pulse velocities themselves depend on the wood's diffusivity,
    // so a wood edit recomputes them; the other algorithms' only scale.
    void woodEditWithTMax_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QString>("log");
        QTest::newRow("TMAX") << 2 << int(HrmAlgorithm::TMax)
                              << "wait, raw, arrow, corrected velocities, flow rate";
        QTest::newRow("CHPM") << 2 << int(HrmAlgorithm::Chpm) << "corrected velocities, flow rate";
        QTest::newRow("HRM") << 2 << int(HrmAlgorithm::Hrm) << "corrected velocities, flow rate";
        // Kind 1 has no raw stage to rerun, so the algorithm setting makes no difference and the
        // wait cursor stays away.
        QTest::newRow("logged velocities, TMAX set")
            << 1 << int(HrmAlgorithm::TMax) << "corrected velocities, flow rate";
    }

    void woodEditWithTMax()
    {
        QFETCH(int, kind);
        QFETCH(int, algorithm);
        QFETCH(QString, log);
        QStringList busyLog;
        // A wood edit enters at the velocity request. For TMAX on kind 2 it steps back one stage:
        // RAW runs first, between wait and arrow, then CV and FR.
        run(FromFluxDensityOrVelocity, kind, false, &busyLog, algorithm);
        QCOMPARE(busyLog.join(", "), log);
    }

    // The wait cursor brackets exactly the slow stages.
    void waitCursorAroundSlowStages_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("log");
        // Only the K fit sits between wait and arrow; the three stages after it run with the arrow
        // already restored.
        QTest::newRow("K-values") << int(FromKValues) << 0
                                  << "wait, K, arrow, K-corrected, flux density, flow rate";
        QTest::newRow("raw velocities")
            << int(FromRawVelocity) << 2 << "wait, raw, arrow, corrected velocities, flow rate";
        QTest::newRow("Dynagage") << int(FromCalculations) << 3 << "wait, Dynagage, arrow, flow rate";
        QTest::newRow("flow rate") << int(FromFlowRate) << 3 << "flow rate";
    }

    void waitCursorAroundSlowStages()
    {
        QFETCH(int, slot);
        QFETCH(int, kind);
        QFETCH(QString, log);
        QStringList busyLog;
        // Stale is set for every row: otherwise the K-values row would skip the K fit and its log
        // would hold neither wait nor arrow.
        run(Slot(slot), kind, true, &busyLog);
        QCOMPARE(busyLog.join(", "), log);
    }

    void missingPairDoesNothing()
    {
        QList<Stage> stages;
        // Both calls below record into the same list, so one check at the end covers a request
        // with null data and one with both pointers null.
        Recalculation recalculation({}, [&](Stage stage, DataContainer*) { stages << stage; });
        Settings settings;
        settings.sensorKind = 0;
        recalculation.fromPeriod(&settings, nullptr);
        recalculation.fromKValues(nullptr, nullptr);
        QVERIFY(stages.isEmpty());
    }

    // The real stages on an empty sensor of each kind run through without
    // reading series the sensor does not have (the sanitizers watch).
    void realStagesOnEmptyData_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind = 0; kind <= 4; ++kind)
            QTest::newRow(qPrintable(QString("kind %1").arg(kind))) << kind;
    }

    void realStagesOnEmptyData()
    {
        QFETCH(int, kind);
        Settings settings;
        settings.sensorKind = kind;
        DataContainer data;
        data.settings = &settings;
        data.recalculationRequired = true;
        // Built without callbacks, so the requests reach the real stages. The four requests share
        // one container, and each starts from whatever state the previous one left.
        const Recalculation recalculation;
        recalculation.fromPeriod(&settings, &data);
        recalculation.fromKValues(&settings, &data);
        recalculation.fromRawVelocity(&settings, &data);
        recalculation.fromCalculations(&settings, &data);
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in this source
// file, and the generated code needs to see the full class.
CORVANE_TEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"

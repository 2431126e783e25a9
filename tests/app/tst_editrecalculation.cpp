#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "Globals.h"
#include "MainWindow.h"
#include "Recalculation.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "SettingsDockWidget.h"
#include "TestMain.h"

#include <QMetaMethod>

namespace
{
// A value no stage computes: an output still holding it was not recalculated.
const double Poison = -12345.5;

void poison(DataContainer::Series* series)
{
    for (QVector<double>& row : *series)
        row.fill(Poison);
}

bool recalculated(const DataContainer::Series& series)
{
    for (const QVector<double>& row : series)
        for (double value : row)
            if (value != Poison)
                return true;
    return false;
}

bool hasValues(const DataContainer::Series& series)
{
    for (const QVector<double>& row : series)
        if (!row.isEmpty())
            return true;
    return false;
}

// The outputs watched, by the names the table uses.
QMap<QString, DataContainer::Series*> outputs(DataContainer* data)
{
    return {{"K-corrected", &data->sMinusAPlusK},
            {"flux density", &data->m_fluxDensity},
            {"raw velocities", &data->m_rawVelocities},
            {"corrected velocities", &data->m_correctedVelocities},
            {"flow rate", &data->m_flowRate}};
}
} // namespace

// An edit in a pane names the first stale stage by a signal; the main window
// reruns the selected sensor's chain from there. Observed on real sensors of
// every kind through the outputs each stage writes.
class TestEditRecalculation : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    MainWindow* m_window = nullptr;
    // A loaded sensor of each kind: file path and sensor name.
    QMap<int, QStringList> m_sensors;

    DataContainer* select(int kind)
    {
        const QStringList path = m_sensors.value(kind);
        m_window->findChild<FilesDockWidget*>()->selectItem(path);
        File* file = Files::instance()->file(path.value(0));
        return file ? file->sensorData(path.value(1)) : nullptr;
    }

private slots:
    void initTestCase()
    {
        ScriptedPrompts prompts;
        m_window = new MainWindow;
        const QString samples = g_documentsFolder + "/Corvane/samples/";
        for (const char* name : {"sample1.csv", "sample2.csv", "sample3.csv", "sample4.csv", "sample5.bin",
                                 "sample7_dynagage.csv", "sample8_tdp.csv"}) {
            File* file = Files::instance()->add(samples + name);
            QVERIFY2(file->load(), name);
            file->calculate();
            for (const QString& sensor : file->sensorNames) {
                const int kind = file->sensorSettings(sensor)->sensorKind;
                if (!m_sensors.contains(kind))
                    m_sensors[kind] = QStringList{file->fileName, sensor};
            }
        }
        QCOMPARE(m_sensors.keys(), (QList<int>{0, 1, 2, 3, 4}));
        m_window->findChild<FilesDockWidget*>()->updateGui();
        VERIFY_PROMPTS_DONE(prompts);
    }

    void cleanupTestCase() { delete m_window; }

    void edit_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<int>("kind");
        // Outputs written again, and whether the heat balance ran and the stale mark was cleared.
        QTest::addColumn<QStringList>("rerun");
        QTest::addColumn<bool>("heatBalance");
        QTest::addColumn<bool>("markCleared");
        const auto row = [](const char* sender, const char* signal, int kind, const QStringList& rerun,
                            bool heatBalance, bool markCleared) {
            QTest::addRow("%s %s kind %d", sender, signal, kind)
                << sender << QByteArray(signal) << kind << rerun << heatBalance << markCleared;
        };
        const QString FR = "flow rate", FD = "flux density", KC = "K-corrected", RAW = "raw velocities",
                      CV = "corrected velocities";
        // A K-value edit refits the stale K-values, then the chain after them.
        row("context", "recalculateFromKValues()", 0, {KC, FD, FR}, false, true);
        row("central", "recalculateFromKValues()", 0, {KC, FD, FR}, false, true);
        // Wood, flux-density and velocity parameters.
        row("settings", "recalculateFromFluxDensityOrVelocity()", 0, {FD, FR}, false, false);
        row("settings", "recalculateFromFluxDensityOrVelocity()", 1, {CV, FR}, false, true);
        row("settings", "recalculateFromFluxDensityOrVelocity()", 2, {CV, FR}, false, true);
        row("settings", "recalculateFromFluxDensityOrVelocity()", 3, {FR}, false, false);
        row("settings", "recalculateFromFluxDensityOrVelocity()", 4, {FD, FR}, false, false);
        row("context", "recalculateFromFluxDensity()", 0, {FD, FR}, false, false);
        row("central", "recalculateFromFluxDensityOrVelocity()", 1, {CV, FR}, false, true);
        row("central", "recalculateFromFluxDensityOrVelocity()", 4, {FD, FR}, false, false);
        // Velocity algorithm settings.
        row("settings", "recalculateFromRawVelocity()", 2, {RAW, CV, FR}, false, true);
        row("central", "recalculateFromRawVelocity()", 2, {RAW, CV, FR}, false, true);
        // Dynagage settings and stem dimensions: the heat balance only for a Dynagage sensor.
        row("settings", "recalculateFromCalculations()", 3, {FR}, true, false);
        row("central", "recalculateFromCalculations()", 3, {FR}, true, false);
        row("settings", "recalculateFromCalculations()", 0, {FR}, false, false);
        // Stem dimensions of other sensors, thermistor distances and depths.
        for (int kind = 0; kind <= 4; ++kind)
            row("settings", "recalculateFromFlowRate()", kind, {FR}, false, false);
    }

    void edit()
    {
        QFETCH(QString, sender);
        QFETCH(QByteArray, signal);
        QFETCH(int, kind);
        QFETCH(QStringList, rerun);
        QFETCH(bool, heatBalance);
        QFETCH(bool, markCleared);
        ScriptedPrompts prompts;
        DataContainer* data = select(kind);
        QVERIFY(data);
        Settings* settings = data->settings;
        // The whole chain up to date, then every watched output poisoned.
        Recalculation().fromPeriod(settings, data);
        const QMap<QString, DataContainer::Series*> watched = outputs(data);
        for (auto it = watched.begin(); it != watched.end(); ++it)
            poison(it.value());
        data->m_qf.fill(Poison);
        data->recalculationRequired = true;
        m_window->setWindowModified(false);

        QObject* emitter =
            sender == "settings"  ? static_cast<QObject*>(m_window->findChild<SettingsDockWidget*>())
            : sender == "context" ? static_cast<QObject*>(m_window->findChild<ContextDockWidget*>())
                                  : static_cast<QObject*>(m_window->findChild<CentralWidget*>());
        const int index = emitter->metaObject()->indexOfSignal(signal);
        QVERIFY(index >= 0);
        QVERIFY(emitter->metaObject()->method(index).invoke(emitter, Qt::DirectConnection));

        for (auto it = watched.begin(); it != watched.end(); ++it) {
            if (!hasValues(*it.value()))
                QVERIFY2(!rerun.contains(it.key()), qPrintable(it.key() + " has no values to check"));
            else
                QVERIFY2(recalculated(*it.value()) == rerun.contains(it.key()), qPrintable(it.key()));
        }
        if (!data->m_qf.isEmpty())
            QCOMPARE(data->m_qf.first() != Poison, heatBalance);
        else
            QVERIFY(!heatBalance);
        QCOMPARE(!data->recalculationRequired, markCleared);
        // Only saveRequired sets the modified mark.
        QVERIFY(!m_window->isWindowModified());
        VERIFY_PROMPTS_DONE(prompts);
    }

    // A module button pressed while an HFD sensor's signals are stale refits
    // its K-values before the page is shown.
    void moduleButtonRefitsStaleKValues()
    {
        ScriptedPrompts prompts;
        DataContainer* data = select(0);
        QVERIFY(data);
        poison(&data->sMinusAPlusK);
        data->recalculationRequired = true;
        m_window->findChild<CentralWidget*>()->setCurrentModule("fluxDensity");
        QVERIFY(!data->recalculationRequired);
        QVERIFY(recalculated(data->sMinusAPlusK));
        QCOMPARE(m_window->findChild<CentralWidget*>()->currentPageName(), QString("fluxDensity"));
        VERIFY_PROMPTS_DONE(prompts);
    }
};

CORVANE_TEST_MAIN(TestEditRecalculation)
#include "tst_editrecalculation.moc"

/*
 * Drives a CentralWidget with sensors made by SensorFixture and checks which module buttons it
 * offers, which page it shows, which signals it emits and which views it marks dirty. Tests
 * typically pass the addresses of a fixture's settings and data to the widget, switch pages by
 * module name or button click, then read curve counts, dirty flags and signal spies. The widget
 * works on the fixture through those pointers, so a test can alter the data afterwards and see
 * whether a page was really drawn again. Recalculation requests are answered by the deliver slot,
 * which works on the two members that requestOrder sets before its click.
 */
#include "CentralWidget.h"
#include "FlowRateView.h"
#include "FluxDensityView.h"
#include "KValuesView.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotWidget.h"
#include "Preferences.h"
#include "SensorFixture.h"
#include "SignalsView.h"
#include "TestMain.h"
#include "Visualize.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <qwt_plot_curve.h>

#include <memory>

namespace
{
// Counts the curve items attached to the plot, so it tells what was last drawn rather than what
// the data now holds. A page not yet drawn gives 0.
int curveCount(PlotWidget* widget)
{
    return widget->plot->itemList(QwtPlotItem::Rtti_PlotCurve).size();
}
} // namespace

// The central widget's frame: module buttons per sensor kind, the stale
// stages asked for before a module shows, and the lazy redraw of its pages.
class TestCentralWidget : public QObject
{
    Q_OBJECT

    Visualize visualize;

    // Matches the exact caption and returns the first hit, hidden buttons included, so a test can
    // reach a button whatever the current sensor offers. The caption must exist: callers use the
    // result directly.
    QPushButton* button(CentralWidget& central, const QString& text)
    {
        for (QPushButton* b : central.findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Lists captions in the order findChildren returns them, and the expected lists in the tests
    // depend on that order.
    QStringList shownButtons(CentralWidget& central)
    {
        QStringList shown;
        // isHidden is asked instead of isVisible because these tests never show the central
        // widget: isVisible would be false for every child. The checkable condition keeps plain
        // push buttons out of the list.
        for (QPushButton* b : central.findChildren<QPushButton*>())
            if (!b->isHidden() && b->isCheckable())
                shown << b->text();
        return shown;
    }

private slots:
    // The kind numbers 0 to 4 are the ones SensorFixture takes. An empty tooltip marks the kind
    // without a flux or velocity button, for which the test looks at Calculations instead.
    void buttonsPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("fluxToolTip");
        QTest::addRow("HFD") << 0
                             << QStringList{"Signals", "K-values", "Flux density", "Flow rate", "Visualise"}
                             << "Switch to the sap flux density view";
        QTest::addRow("HRM velocities")
            << 1 << QStringList{"Signals", "Sap velocity", "Flow rate", "Visualise"}
            << "Switch to the sap velocity view";
        QTest::addRow("HRM raw temperatures")
            << 2 << QStringList{"Signals", "Sap velocity", "Flow rate", "Visualise"}
            << "Switch to the sap velocity view";
        QTest::addRow("Dynagage") << 3 << QStringList{"Signals", "Calculations", "Flow rate", "Visualise"}
                                  << QString();
        QTest::addRow("TDP") << 4 << QStringList{"Signals", "Flux density", "Flow rate", "Visualise"}
                             << "Switch to the sap flux density view";
    }
    // Each kind offers its modules with Signals checked on the Signals page,
    // whatever the sensor before it offered.
    void buttonsPerKind()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, buttons);
        QFETCH(QString, fluxToolTip);
        CentralWidget central(nullptr, &visualize, nullptr, nullptr);
        // The earlier sensor is always of another kind: Dynagage (3) before HFD, HFD (0) before
        // the rest. A button left over from it would then show up in the comparison.
        SensorFixture before(kind == 0 ? 3 : 0, 2, 1);
        central.setSettingsAndData(&before.settings, &before.data);
        // Leaves the Signals page first, so that finding rawSignals after the second sensor proves
        // the page was reset.
        central.setCurrentModule("flowRate");
        SensorFixture sensor(kind, 2, 1);
        central.setSettingsAndData(&sensor.settings, &sensor.data);
        QCOMPARE(shownButtons(central), buttons);
        QVERIFY(button(central, "Signals")->isChecked());
        QCOMPARE(central.currentPageName(), QString("rawSignals"));
        // The flux or velocity button sits second in the list, except for HFD, where K-values
        // comes second and Flux density third.
        if (!fluxToolTip.isEmpty())
            QCOMPARE(button(central, buttons.at(1) == "K-values" ? buttons.at(2) : buttons.at(1))->toolTip(),
                     fluxToolTip);
        else
            QCOMPARE(button(central, "Calculations")->toolTip(),
                     QString("Switch to the dynagage calculations view"));
    }

    // Other loggers' files and channels offer only Visualise; a cleared
    // frame offers nothing and shows the get-started page.
    void otherSensorsAndClear()
    {
        CentralWidget central(nullptr, &visualize, nullptr, nullptr);
        QCOMPARE(shownButtons(central), QStringList());
        QCOMPARE(central.currentPageName(), QString("empty"));
        SensorFixture sensor(0);
        central.setSettingsAndData(&sensor.settings, &sensor.data);
        central.setNonQeltFile();
        QCOMPARE(shownButtons(central), QStringList{"Visualise"});
        // Null settings with data present must keep Visualise on offer as well.
        central.setSettingsAndData(nullptr, &sensor.data);
        QCOMPARE(shownButtons(central), QStringList{"Visualise"});
        central.clear();
        QCOMPARE(shownButtons(central), QStringList());
        QCOMPARE(central.currentPageName(), QString("empty"));
    }

    void setCurrentModule()
    {
        // Switching by name stores the module and reports the page number, but does not raise the
        // Context window as a button press does. An unknown name leaves the page alone and emits
        // no page number.
        CentralWidget central(nullptr, &visualize, nullptr, nullptr);
        SensorFixture sensor(0);
        central.setSettingsAndData(&sensor.settings, &sensor.data);
        QSignalSpy raised(&central, &CentralWidget::raiseContext);
        QSignalSpy shown(&central, SIGNAL(buttonClicked(int)));
        central.setCurrentModule("unknown");
        QCOMPARE(central.currentPageName(), QString("rawSignals"));
        QCOMPARE(shown.count(), 0);
        central.setCurrentModule("fluxDensity");
        QCOMPARE(central.currentPageName(), QString("fluxDensity"));
        QCOMPARE(sensor.settings.currentModuleName, QString("fluxDensity"));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.last().at(0).toInt(), 4);
        QCOMPARE(raised.count(), 0);
        // These two calls leave all module buttons hidden, so the switch to visualize has to bring
        // its own button back as well as check it.
        central.setNonQeltFile();
        central.clear();
        central.setCurrentModule("visualize");
        QVERIFY(!button(central, "Visualise")->isHidden());
        QVERIFY(button(central, "Visualise")->isChecked());
        QCOMPARE(central.currentPageName(), QString("visualize"));
    }

    // The stage asked for follows the sensor kind, not just the button: a stale Flow rate press
    // starts from the K-values for HFD but from the calculations for Dynagage. Only the HFD row
    // also expects the K-values part of the Context window to be updated. The number after
    // buttonClicked is the page: 1 Signals, 4 flux density or velocity, 5 flow rate.
    void requestOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("HFD, stale") << 0 << true << "Flow rate"
                                    << QStringList{"recalculateFromKValues", "updateContextKValuesGui",
                                                   "buttonClicked 5", "raiseContext"};
        // With nothing stale, the same press must skip both the recalculation and the K-values
        // update.
        QTest::addRow("HFD, current")
            << 0 << false << "Flow rate" << QStringList{"buttonClicked 5", "raiseContext"};
        QTest::addRow("HRM velocities, stale")
            << 1 << true << "Sap velocity"
            << QStringList{"recalculateFromFluxDensityOrVelocity", "buttonClicked 4", "raiseContext"};
        QTest::addRow("HRM raw temperatures, stale")
            << 2 << true << "Signals"
            << QStringList{"recalculateFromRawVelocity", "buttonClicked 1", "raiseContext"};
        QTest::addRow("Dynagage, stale")
            << 3 << true << "Flow rate"
            << QStringList{"recalculateFromCalculations", "buttonClicked 5", "raiseContext"};
        QTest::addRow("TDP, stale") << 4 << true << "Flux density"
                                    << QStringList{"recalculateFromFluxDensityOrVelocity", "buttonClicked 4",
                                                   "raiseContext"};
    }
    // A press first has the main window rerun stale stages, then draws,
    // stores the module, tells the Context window and only then raises it.
    void requestOrder()
    {
        QFETCH(int, kind);
        QFETCH(bool, stale);
        QFETCH(QString, module);
        QFETCH(QStringList, expected);
        // The sensor outlives the widget, and the callbacks hold copies of
        // what they use: the widget may still report as it goes.
        SensorFixture sensor(kind);
        CentralWidget central(nullptr, &visualize, nullptr, nullptr);
        central.setSettingsAndData(&sensor.settings, &sensor.data);
        // Set after the sensor is selected, so the click below is what meets the stale flag.
        sensor.data.recalculationRequired = stale;
        // Shared between this function, the lambdas and m_heard, so the list stays alive as long
        // as one of them can still append to it.
        const auto heard = std::make_shared<QStringList>();
        for (const char* name : {"recalculateFromKValues", "recalculateFromFluxDensityOrVelocity",
                                 "recalculateFromRawVelocity", "recalculateFromCalculations"}) {
            // Builds the string the SIGNAL macro would produce: a leading 2 marks a signal, giving
            // for instance 2recalculateFromKValues(). That lets one loop connect all four requests
            // to the same slot. Such names are checked only at run time, so a renamed signal
            // compiles but fails to connect.
            const QByteArray signal = QByteArray("2") + name + "()";
            connect(&central, signal.constData(), this, SLOT(deliver()));
        }
        connect(&central, &CentralWidget::updateContextKValuesGui, this,
                [heard] { *heard << "updateContextKValuesGui"; });
        // Turns null when the widget is destroyed, which the page check below relies on before
        // asking for the current page.
        const QPointer<CentralWidget> widget(&central);
        Settings* settings = &sensor.settings;
        // The comparison runs inside the emission, so it proves the module name was stored before
        // the page number was reported, not merely by the end of the click.
        connect(&central, qOverload<int>(&CentralWidget::buttonClicked), this,
                [heard, widget, settings](int page) {
                    *heard << QString("buttonClicked %1").arg(page);
                    if (widget)
                        QCOMPARE(settings->currentModuleName, widget->currentPageName());
                });
        connect(&central, &CentralWidget::raiseContext, this, [heard] { *heard << "raiseContext"; });
        // deliver receives no arguments, so the list and the data reach it through these members;
        // both must be set before the click.
        m_heard = heard;
        m_data = &sensor.data;
        // The connected handlers run directly within click(), so the list is complete when it
        // returns and no event loop is needed.
        button(central, module)->click();
        QCOMPARE(*heard, expected);
    }

    // A refresh while a page is hidden draws nothing; the next press of its
    // button draws it once, a second press without a new request not again.
    void lazyRedraw()
    {
        CentralWidget central(nullptr, &visualize, nullptr, nullptr);
        SensorFixture sensor(4, 3);
        central.setSettingsAndData(&sensor.settings, &sensor.data);
        central.setCurrentModule("rawSignals");
        QCOMPARE(curveCount(central.signalsView->signalsPlotWidget), 6);
        QCOMPARE(curveCount(central.flowRateView->flowRatePlotWidget), 0);

        // Supplies flow rates for two positions, to match the count of 2 set in the sensor's data.
        // A later drawing then differs from one with three positions.
        SensorFixture other(4, 2);
        sensor.data.numPositions = 2;
        sensor.data.m_flowRate = other.data.m_flowRate;
        central.updateFlowRateGuiRequired();
        QCOMPARE(curveCount(central.flowRateView->flowRatePlotWidget), 0);
        button(central, "Flow rate")->click();
        // One curve per position plus seven that do not depend on the positions: 2 + 7 = 9.
        QCOMPARE(curveCount(central.flowRateView->flowRatePlotWidget), 2 + 7);
        // A probe: the position count changes without a redraw request. If the second press drew
        // the page again, it would hold 3 + 7 = 10 curves instead of the 9 expected.
        sensor.data.numPositions = 3;
        button(central, "Signals")->click();
        button(central, "Flow rate")->click();
        QCOMPARE(curveCount(central.flowRateView->flowRatePlotWidget), 2 + 7);
        // A shown page draws at once.
        central.updateFlowRateGuiRequired();
        QCOMPARE(curveCount(central.flowRateView->flowRatePlotWidget), 3 + 7);
    }

    // A stale Dynagage press reruns its heat balance and marks only the flow
    // rate views (and what the press shows) for drawing.
    void dynagageMarksOnlyFlowRate()
    {
        CentralWidget central(nullptr, &visualize, nullptr, nullptr);
        SensorFixture sensor(3);
        central.setSettingsAndData(&sensor.settings, &sensor.data);
        central.setCurrentModule("calculations");
        // Selecting the sensor may have marked these views, so the flags are cleared by hand;
        // whatever is set afterwards comes from the press.
        central.flowRateView->dirty = false;
        central.fluxDensityView->dirty = false;
        central.flowRate3DDirty = false;
        central.signalsView->dirty = false;
        // No slot answers the recalculation request in this test, so the dirty flags checked below
        // are set by the central widget itself.
        sensor.data.recalculationRequired = true;
        button(central, "Calculations")->click();
        QVERIFY(central.flowRateView->dirty);
        QVERIFY(central.flowRate3DDirty);
        QVERIFY(!central.fluxDensityView->dirty);
        QVERIFY(!central.signalsView->dirty);
        QVERIFY(!central.kValuesView->dirty);
    }

    // Drawing never asks to save: selecting a sensor and showing every page
    // leaves the project unmodified.
    void drawingNeverModifies()
    {
        CentralWidget central(nullptr, &visualize, nullptr, nullptr);
        QSignalSpy save(&central, &CentralWidget::saveRequired);
        for (int kind = 0; kind <= 4; ++kind) {
            SensorFixture sensor(kind);
            central.setSettingsAndData(&sensor.settings, &sensor.data);
            // The list goes through the same modules for every kind, including ones the kind has
            // no button for, such as calculations for HFD; those calls must not ask to save
            // either.
            for (const char* module : {"rawSignals", "fluxDensity", "flowRate", "calculations", "kValues"})
                central.setCurrentModule(module);
            // The fixture dies at the end of each pass, so the widget has to let go of its
            // settings and data first.
            central.clear();
        }
        QCOMPARE(save.count(), 0);
    }

    // After clear() a units change marks the views and draws nothing;
    // applying the graph fonts to all asks no save either.
    void unitsAfterClearAndFontsToAll()
    {
        CentralWidget central(nullptr, &visualize, nullptr, nullptr);
        SensorFixture sensor(0);
        central.setSettingsAndData(&sensor.settings, &sensor.data);
        // Draws the flow rate page first, so the count of 0 further down shows that clear()
        // removed its curves and the units change did not bring them back.
        central.setCurrentModule("flowRate");
        central.clear();
        // Created before the units change, so the single save expected later also shows that
        // neither that change nor selecting the sensor again asked for one.
        QSignalSpy save(&central, &CentralWidget::saveRequired);
        central.preferencesUnitsChanged();
        QVERIFY(central.signalsView->dirty);
        QVERIFY(central.fluxDensityView->dirty);
        QVERIFY(central.flowRateView->dirty);
        QCOMPARE(curveCount(central.flowRateView->flowRatePlotWidget), 0);

        central.setSettingsAndData(&sensor.settings, &sensor.data);
        Preferences::instance()->graphTitleFontSize = 17;
        central.preferencesApplyGraphPropertiesToAll();
        QCOMPARE(sensor.settings.signalsPlotProperties.titleFontSize, 17);
        QCOMPARE(sensor.settings.kValuesVisualizePlotProperties.titleFontSize, 17);
        QCOMPARE(sensor.settings.flowRatePlotProperties.titleFontSize, 17);
        // Stored sizes changed: the project must be saved, or closing loses them.
        QCOMPARE(save.count(), 1);
        // Applied again, nothing changes and nothing is to be saved.
        central.preferencesApplyGraphPropertiesToAll();
        QCOMPARE(save.count(), 1);
        // Preferences is one shared instance, so the size is put back for the tests that run after
        // this one.
        Preferences::instance()->graphTitleFontSize = 12;
    }

    void graphProperties_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addRow("accepted") << true;
        QTest::addRow("cancelled") << false;
    }
    // Accepted graph properties redraw the graph and its surface and ask to
    // save; a cancelled dialog changes nothing.
    void graphProperties()
    {
        QFETCH(bool, accepted);
        CentralWidget central(nullptr, &visualize, nullptr, nullptr);
        SensorFixture sensor(0, 3);
        central.setSettingsAndData(&sensor.settings, &sensor.data);
        central.setCurrentModule("flowRate");
        QSignalSpy save(&central, &CentralWidget::saveRequired);
        // Holds the curve pointers, not their contents: a redraw is recognised by the list of
        // pointers having changed.
        QList<PlotCurve*> before = central.flowRateView->curves;
        // Marked by hand so that drawing the surface shows as the flag being cleared; after a
        // cancel it must still be set.
        central.flowRate3DDirty = true;
        // Queued before the signal because the modal dialog blocks the emission below. The timer
        // fires inside the dialog's own event loop and closes it, after which the emission
        // returns.
        QTimer::singleShot(0, this, [accepted] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                accepted ? dialog->accept() : dialog->reject();
        });
        emit central.flowRateView->flowRatePlotWidget->propertiesTriggered();
        QCOMPARE(save.count(), accepted ? 1 : 0);
        QCOMPARE(central.flowRateView->curves != before, accepted);
        QCOMPARE(central.flowRate3DDirty, !accepted);
    }

    // The colour depends on both the number of positions and the index. With three positions,
    // index 5 wraps to 5 mod 3 = 2, the last one, and gives the same red as index 3 of four. With
    // nine positions, indices 0 and 5 both give blue.
    void palettes_data()
    {
        QTest::addColumn<int>("positions");
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("colour");
        QTest::addRow("four positions, index 3") << 4 << 3 << QColor(255, 0, 0);
        QTest::addRow("four positions, index 2") << 4 << 2 << QColor(255, 153, 0);
        QTest::addRow("nine positions") << 9 << 0 << QColor(0, 0, 255);
        QTest::addRow("nine positions, any index") << 9 << 5 << QColor(0, 0, 255);
        QTest::addRow("no positions, index 7") << 0 << 7 << QColor(128, 0, 0);
        QTest::addRow("three positions wrap") << 3 << 5 << QColor(255, 0, 0);
        QTest::addRow("seven positions, index 3") << 7 << 3 << QColor(192, 192, 192);
        QTest::addRow("eight positions, index 4") << 8 << 4 << QColor(255, 204, 0);
    }
    void palettes()
    {
        QFETCH(int, positions);
        QFETCH(int, index);
        QFETCH(QColor, colour);
        CentralWidget central(nullptr, &visualize, nullptr, nullptr);
        // The fixture gets at least one position; the real count, possibly 0, is then written into
        // the data before the widget sees it.
        SensorFixture sensor(1, qMax(1, positions));
        sensor.data.numPositions = positions;
        central.setSettingsAndData(&sensor.settings, &sensor.data);
        QCOMPARE(central.color(index), colour);
    }
    // These colours are looked up by index alone, without a widget or sensor, unlike color(),
    // whose result changes with the number of positions.
    void lineColours()
    {
        QCOMPARE(CentralWidget::lineColor(4), QColor(128, 0, 128));
        QCOMPARE(CentralWidget::lineColor(10), QColor(0, 0, 0));
        QCOMPARE(CentralWidget::lineColor(12), QColor(0, 255, 0));
        QCOMPARE(CentralWidget::lineColor(11), QColor(0, 0, 255));
    }

public slots:
    // A recalculation request: the main window reruns the stages, which clear the flag.
    void deliver()
    {
        // One slot serves four signals, so the name is looked up from the sender's meta-object;
        // that works only while the slot is being called by a signal. It stays out of the private
        // slots because Qt Test would run it there as a test of its own.
        const QString name = QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
        if (m_heard)
            *m_heard << name;
        // Clearing the flag before returning lets the press go on as if the stages had been rerun.
        if (m_data)
            m_data->recalculationRequired = false;
    }

private:
    // Null until requestOrder sets it, which is why deliver checks it first.
    std::shared_ptr<QStringList> m_heard;
    // Not owned: points into the fixture local to requestOrder and is meant for use only during
    // that test's click.
    DataContainer* m_data = nullptr;
};

// The moc file included after this holds the meta-object code of the class; it is needed here
// because a Q_OBJECT class is defined in a source file instead of a header.
CORVANE_TEST_MAIN(TestCentralWidget)
#include "tst_centralwidget.moc"

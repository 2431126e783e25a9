/*
 * Drives PlotWidget the way a user does, through its buttons, actions, menus, drops and the wheel,
 * and reads the outcome from the pickers, cursors, signals and scales behind it. zoomMode() and
 * selectMode() define the two exclusive modes that several tests rely on. menuTexts() turns the
 * context menu into a list of strings, and drop() plays a whole drag. Most tests never show the
 * widget; the one for the plot's menu and the final screenshot test do, because they need real
 * popups and painting.
 */
#include "Plot.h"
#include "PlotArea.h"
#include "PlotCurve.h"
#include "PlotData.h"
#include "PlotDateScale.h"
#include "PlotDateTimeScale.h"
#include "PlotMoveableMarker.h"
#include "PlotScrollBar.h"
#include "PlotSelector.h"
#include "PlotTracker.h"
#include "PlotWidget.h"
#include "PlotZoomer.h"
#include "TestMain.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <qwt_legend.h>
#include <qwt_scale_engine.h>

namespace
{

// The pickers of each mode and its checked action (the action of a hidden
// tool may stay checked).
bool zoomMode(const PlotWidget& w)
{
    return w.plot->zoomerBottomLeft->isEnabled() && w.plot->zoomerTopRight->isEnabled() &&
           !w.plot->selector->isEnabled() && w.zoomAction->isChecked();
}

bool selectMode(const PlotWidget& w)
{
    return !w.plot->zoomerBottomLeft->isEnabled() && !w.plot->zoomerTopRight->isEnabled() &&
           w.plot->selector->isEnabled() && w.selectAction->isChecked();
}

// Separators become "-", so the expected lists fix the grouping as well as the order.
QStringList menuTexts(PlotWidget& w)
{
    QMenu menu;
    w.fillContextMenu(&menu);
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? "-" : action->text());
    return texts;
}

// sendEvent() returns only after the event was handled, so the mime data can live on the stack;
// the events do not own it. Inside the test class it is called as ::drop, because the test method
// of that name hides it.
void drop(PlotWidget& w, const QString& text)
{
    QMimeData data;
    data.setText(text);
    // A drop reaches the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

} // namespace

class TestPlotWidget : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other tests. QSignalSpy can record a PlotCurve* argument only when the
    // type is registered.
    void initTestCase() { qRegisterMetaType<PlotCurve*>(); }
    void startsInZoomMode();
    void toolsInTheirOrder();
    void modeButtons();
    void enablingTools();
    void contextMenu_data();
    void contextMenu();
    void contextMenuDisabledShowsNothing();
    void drop_data();
    void drop();
    void dragNeedsPlainText();
    void legendMenuRemovesTheCurveOnce();
    void zoomOutStepsBackAndToTheBase();
    void axisKinds();
    void showsALongDateAxisWithLegendAndMarkedArea();
};

void TestPlotWidget::startsInZoomMode()
{
    PlotWidget w;
    QVERIFY(zoomMode(w));
    // Checked separately because zoomMode() does not look at the select action.
    QVERIFY(!w.selectAction->isChecked());
    QCOMPARE(w.plot->canvas()->cursor().shape(), Qt::BitmapCursor);
    // The hot spot tells the two bitmap cursors apart: 7, 7 belongs to zooming and 8, 8 to
    // selecting.
    QCOMPARE(w.plot->canvas()->cursor().hotSpot(), QPoint(7, 7));
    QVERIFY(!w.plot->canvas()->cursor().pixmap().isNull());
}

void TestPlotWidget::toolsInTheirOrder()
{
    PlotWidget w;
    QStringList texts, shown;
    for (QToolButton* button : w.toolBar->findChildren<QToolButton*>()) {
        texts << button->toolTip();
        // isHidden() reads the button's own flag. isVisible() would be false for every button
        // here, since the window is never shown.
        if (!button->isHidden())
            shown << button->toolTip();
        QCOMPARE(button->iconSize(), QSize(22, 22));
        QVERIFY(!button->icon().isNull());
    }
    // The full list includes the tools that are hidden at first; the second list shows that these
    // are the value inspector and the custom action.
    QCOMPARE(texts, (QStringList{"Properties", "Value Inspector", "Zoom", "Zoom out", "Zoom out full",
                                 "Select", "Custom 1"}));
    QCOMPARE(shown, (QStringList{"Properties", "Zoom", "Zoom out", "Zoom out full", "Select"}));
    QVERIFY(w.valueInspectorButton->isCheckable());
    QSignalSpy properties(&w, &PlotWidget::propertiesTriggered);
    w.propertiesAction->trigger();
    QCOMPARE(properties.count(), 1);
    // The action works although its button is hidden. A marker has a plot only while it is
    // attached to one.
    w.valueInspectorAction->trigger();
    QVERIFY(w.plot->valueInspectorMarker->plot());
}

void TestPlotWidget::modeButtons()
{
    PlotWidget w;
    // Clicking the checked zoom button keeps zoom mode.
    w.zoomButton->click();
    QVERIFY(zoomMode(w));
    w.selectButton->click();
    QVERIFY(selectMode(w));
    QVERIFY(!w.zoomAction->isChecked());
    QCOMPARE(w.plot->canvas()->cursor().hotSpot(), QPoint(8, 8));
    w.selectButton->click();
    QVERIFY(selectMode(w));
    w.zoomButton->click();
    QVERIFY(zoomMode(w));
    QVERIFY(!w.selectAction->isChecked());
}

void TestPlotWidget::enablingTools()
{
    PlotWidget w;
    w.enableSelect(false);
    QVERIFY(w.selectButton->isHidden());
    QVERIFY(zoomMode(w));

    // With both tools disabled there is no mode left: every picker is off and the canvas has the
    // plain arrow.
    w.enableZoom(false);
    QVERIFY(w.zoomButton->isHidden() && w.zoomOutButton->isHidden() && w.zoomOutFullButton->isHidden());
    QVERIFY(!w.plot->zoomerBottomLeft->isEnabled());
    QVERIFY(!w.plot->zoomerTopRight->isEnabled());
    QVERIFY(!w.plot->selector->isEnabled());
    QCOMPARE(w.plot->canvas()->cursor().shape(), Qt::ArrowCursor);

    // Enabling the only available tool also enters its mode, with no click needed.
    w.enableSelect(true);
    QVERIFY(selectMode(w));

    PlotWidget both;
    // Calling this on a new widget is not without effect: it starts in zoom mode and is in select
    // mode afterwards.
    both.enableZoom(true);
    QVERIFY(selectMode(both));

    PlotWidget selectOnly;
    selectOnly.enableZoom(false);
    QVERIFY(selectMode(selectOnly));

    // Hiding the bar does not set the hidden flag of its buttons, so they can still be checked one
    // by one below.
    w.enableToolBar(false);
    QVERIFY(w.toolBar->isHidden());
    w.enableValueInspector(true);
    w.enableCustomOne(true);
    QVERIFY(!w.valueInspectorButton->isHidden() && !w.customOneButton->isHidden());
    w.setToolBarIconSize(QSize(16, 16));
    QCOMPARE(w.customOneButton->iconSize(), QSize(16, 16));
}

void TestPlotWidget::contextMenu_data()
{
    QTest::addColumn<bool>("properties");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QStringList>("texts");
    // The groups are properties, the modes, zooming out and the custom action, with a separator
    // between two groups that are present and none at the ends.
    QTest::newRow("every tool") << true << true << true << false
                                << QStringList{"Properties", "-",        "Zoom",         "Select",
                                               "-",          "Zoom out", "Zoom out full"};
    QTest::newRow("with the custom action")
        << true << true << true << true
        << QStringList{"Properties",    "-", "Zoom",    "Select", "-", "Zoom out",
                       "Zoom out full", "-", "Custom 1"};
    // Without zoom the two zoom out entries go as well, and with them their separator.
    QTest::newRow("no zoom") << true << false << true << false << QStringList{"Properties", "-", "Select"};
    QTest::newRow("no properties, no select")
        << false << true << false << false << QStringList{"Zoom", "-", "Zoom out", "Zoom out full"};
}

void TestPlotWidget::contextMenu()
{
    QFETCH(bool, properties);
    QFETCH(bool, zoom);
    QFETCH(bool, select);
    QFETCH(bool, custom);
    PlotWidget w;
    w.enableProperties(properties);
    w.enableZoom(zoom);
    w.enableSelect(select);
    w.enableCustomOne(custom);
    // Switched on in every row and expected in none: the value inspector has no entry in this
    // menu.
    w.enableValueInspector(true);
    QTEST(menuTexts(w), "texts");
}

void TestPlotWidget::contextMenuDisabledShowsNothing()
{
    PlotWidget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    bool menuShown = false;
    // Notes that a popup was open and closes it. The timers call this while the locals it captures
    // by reference still exist.
    auto closeMenus = [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    };
    w.contextMenuEnabled = false;
    QTimer::singleShot(50, closeMenus);
    emit w.plot->customContextMenuRequested(QPoint(20, 20));
    // Waits past the 50 ms of the timer, so that it has looked for a popup before the result is
    // read.
    QTest::qWait(100);
    QVERIFY(!menuShown);

    // Enabled: the built menu opens modally and is gone after it closed.
    w.contextMenuEnabled = true;
    // Has to be started before the signal: the emit returns only once the menu is closed, and
    // nothing else here closes it.
    QTimer::singleShot(50, closeMenus);
    emit w.plot->customContextMenuRequested(QPoint(20, 20));
    QVERIFY(menuShown);
    QCOMPARE(w.plot->findChildren<QMenu*>().size(), 0);
}

// Each line becomes one signal, and its parts are split at @ and reversed: c@b@a arrives as a, b,
// c. Empty parts are kept, so a trailing line break yields one more path with a single empty
// string.
void TestPlotWidget::drop_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("paths");
    QTest::newRow("two lines") << "c@b@a\nz@y" << QList<QStringList>{{"a", "b", "c"}, {"y", "z"}};
    QTest::newRow("no separator") << "file.csv" << QList<QStringList>{{"file.csv"}};
    QTest::newRow("trailing line break") << "b@a\n" << QList<QStringList>{{"a", "b"}, {""}};
    QTest::newRow("empty parts kept") << "c@@a" << QList<QStringList>{{"a", "", "c"}};
}

void TestPlotWidget::drop()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, paths);
    PlotWidget w;
    // Qt hands drag events only to widgets that accept drops, so without this the helper's events
    // would not arrive.
    w.setAcceptDrops(true);
    QSignalSpy spy(&w, &PlotWidget::pathDropped);
    ::drop(w, text);
    // Compared first, so that the loop below never asks the spy for a signal that is not there.
    QCOMPARE(spy.count(), paths.size());
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(spy.at(i).at(0).toStringList(), paths.at(i));
}

void TestPlotWidget::dragNeedsPlainText()
{
    PlotWidget w;
    w.setAcceptDrops(true);
    QMimeData html;
    html.setHtml("<b>x</b>");
    html.removeFormat("text/plain");
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &html, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &refused);
    QVERIFY(!refused.isAccepted());
    QMimeData plain;
    plain.setText("a@b");
    QDragEnterEvent accepted(QPoint(5, 5), Qt::CopyAction, &plain, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &accepted);
    QVERIFY(accepted.isAccepted());

    QSignalSpy spy(&w, &PlotWidget::pathDropped);
    // The entry accepted just above makes the widget the target of this drop, so the event does
    // arrive. The missing signal shows that the drop checks its data again.
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &html, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
    QCOMPARE(spy.count(), 0);
}

void TestPlotWidget::legendMenuRemovesTheCurveOnce()
{
    PlotWidget w;
    auto* curve = new PlotCurve("flow");
    curve->setData(new PlotData({0, 1}, {1, 2}, 0.5));
    curve->attach(w.plot);
    QSignalSpy removed(&w, qOverload<PlotCurve*>(&PlotWidget::curveRemoveTriggered));
    QSignalSpy properties(&w, qOverload<PlotCurve*>(&PlotWidget::curvePropertiesTriggered));
    // The legend entry exists once the curve is attached; its context menu signal stands for the
    // right click.
    QWidget* entry = w.plot->plotLegend->legendWidget(w.plot->itemToInfo(curve));

    // Off by default: a right click on the entry offers nothing.
    emit entry->customContextMenuRequested(QPoint(3, 3));
    // With the menu off no curve was chosen, so the action has nothing to report.
    w.curveRemoveAction->trigger();
    QCOMPARE(removed.count(), 0);

    w.curveContextMenuEnabled = true;
    emit entry->customContextMenuRequested(QPoint(3, 3));
    // Unlike the plot's own menu, this one is still there when the emit has returned, so it does
    // not block.
    QMenu* menu = w.plot->findChild<QMenu*>();
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(0)->text(), QString("Properties"));
    QCOMPARE(menu->actions().at(1)->text(), QString("Remove"));
    w.curveRemoveAction->trigger();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().at(0).value<PlotCurve*>(), curve);
    // The first trigger used up the chosen curve. A second one without a new right click must stay
    // silent.
    w.curveRemoveAction->trigger();
    QCOMPARE(removed.count(), 1);

    emit entry->customContextMenuRequested(QPoint(3, 3));
    // The new menu replaces the earlier one; menus must not pile up under the plot. The curve is
    // still attached, since the widget only reports the wish to remove it.
    QCOMPARE(w.plot->findChildren<QMenu*>().size(), 1);
    w.curvePropertiesAction->trigger();
    QCOMPARE(properties.count(), 1);
}

void TestPlotWidget::zoomOutStepsBackAndToTheBase()
{
    PlotWidget w;
    w.resize(800, 500);
    w.plot->setAxisScale(QwtPlot::xBottom, 0, 100);
    w.plot->replot();
    // The zoom stack now gets two steps above the base of 0 to 100: first x 10 to 60, then 20 to
    // 30. One step out therefore has to show a lower bound of 10.
    w.plot->zoomerBottomLeft->zoom(QRectF(10, 0.1, 50, 0.5));
    w.plot->zoomerBottomLeft->zoom(QRectF(20, 0.2, 10, 0.1));
    w.zoomOutAction->trigger();
    QCOMPARE(w.plot->axisScaleDiv(QwtPlot::xBottom).lowerBound(), 10.0);
    w.zoomOutFullAction->trigger();
    QCOMPARE(w.plot->zoomerBottomLeft->zoomRectIndex(), 0u);
    QCOMPARE(w.plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 100.0);
    // A zoom sets fixed axis scales, which ends autoscaling, so the full zoom out has to switch it
    // on again for the left axis.
    QVERIFY(w.plot->axisAutoScale(QwtPlot::yLeft));
}

void TestPlotWidget::axisKinds()
{
    PlotWidget w;
    w.setAxisDate(QwtPlot::xBottom, QDate(2019, 6, 1), 500);
    // A scale of another kind makes the cast give null, which fails the check.
    QVERIFY(dynamic_cast<const PlotDateScale*>(w.plot->axisScaleDraw(QwtPlot::xBottom)));
    QVERIFY(w.plot->tracker->dateMode && !w.plot->tracker->dateTimeMode);
    QCOMPARE(w.plot->tracker->offset, 500.0);
    QCOMPARE(w.plot->tracker->dateOrigin, QDate(2019, 6, 1));

    const QDateTime origin(QDate(2019, 6, 1), QTime(6, 0));
    w.setAxisDateTime(QwtPlot::xBottom, origin, 20, TimeLineClock());
    QVERIFY(dynamic_cast<const PlotDateTimeScale*>(w.plot->axisScaleDraw(QwtPlot::xBottom)));
    // The tracker's two modes exclude each other, so the new kind of axis must clear the flag that
    // the date axis set.
    QVERIFY(!w.plot->tracker->dateMode && w.plot->tracker->dateTimeMode);
    QCOMPARE(w.plot->tracker->dateTimeOrigin, origin);

    w.setAxisLogarithmic(QwtPlot::yLeft);
    QVERIFY(dynamic_cast<const QwtLogScaleEngine*>(w.plot->axisScaleEngine(QwtPlot::yLeft)));
    // The logarithmic left axis clears both flags, although it was the bottom axis that set them.
    QVERIFY(!w.plot->tracker->dateMode && !w.plot->tracker->dateTimeMode);
    w.setAxisLinear(QwtPlot::xBottom);
    QVERIFY(dynamic_cast<const QwtLinearScaleEngine*>(w.plot->axisScaleEngine(QwtPlot::xBottom)));
    // The engine alone does not settle it: the scale draw that writes the labels has to be
    // replaced too.
    QVERIFY(!dynamic_cast<const PlotDateTimeScale*>(w.plot->axisScaleDraw(QwtPlot::xBottom)));
}

// The whole widget as a user sees it: sixty days of three curves on a
// date-time axis, zoomed once with the wheel, the value inspector on and an
// interval marked. Saved for looking at (run under Xvfb with xcb for the
// real window system).
void TestPlotWidget::showsALongDateAxisWithLegendAndMarkedArea()
{
    PlotWidget w;
    w.resize(1000, 600);
    w.enableValueInspector(true);
    // Sixty days of 144 samples, one every 600 seconds, which makes 8,640 points with x in
    // seconds.
    const int n = 60 * 144;
    QVector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = i * 600.0;
    const QColor colours[] = {Qt::blue, QColor(0, 150, 0), Qt::red};
    for (int c = 0; c < 3; ++c) {
        QVector<double> y(n);
        // A daily hump: the sine is above zero from sample 24 to 96 of a day, 4:00 to 16:00, and
        // cut to zero otherwise. The heights are 3, 2 and 1 for the three curves, and the last
        // factor varies them slowly between 0.7 and 1.3.
        for (int i = 0; i < n; ++i)
            y[i] = (3 - c) * qMax(0.0, std::sin((i % 144) / 144.0 * 2 * M_PI - M_PI / 3)) *
                   (1 + 0.3 * std::sin(i / 2000.0));
        auto* curve = new PlotCurve(QString("Position %1").arg(c + 1));
        curve->setPen(QPen(colours[c], 2));
        curve->setData(new PlotData(x, y, 0.5));
        curve->attach(w.plot);
    }
    w.setAxisDateTime(QwtPlot::xBottom, QDateTime(QDate(2019, 3, 10), QTime(0, 0)), 0, TimeLineClock());
    w.plot->setAxisTitle(QwtPlot::yLeft, "Sap flux density (cm\u00b3 cm\u207b\u00b2 h\u207b\u00b9)");
    w.plot->setTitle("Sap flux density");
    auto* area = new PlotArea;
    // In seconds from the axis origin, like the curves: two and a half days from the start of day
    // 20.
    area->setXInterval(20 * 86400.0, 22.5 * 86400.0);
    area->attach(w.plot);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.plot->replot();
    // The base is taken from the current scales, so this comes after the curves are attached and
    // the plot is laid out. Set earlier, zooming out would return to a range without the data.
    w.plot->zoomerBottomLeft->setZoomBase(true);
    w.plot->zoomerTopRight->setZoomBase(true);
    w.plot->setAutoReplot(true);
    // An angle delta of 120 is one notch of a usual wheel, turned at 300, 200 on the canvas.
    QWheelEvent wheel(QPointF(300, 200), w.plot->canvas()->mapToGlobal(QPoint(300, 200)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w.plot->canvas(), &wheel);
    w.valueInspectorAction->trigger();
    QTest::qWait(50);

    const QImage image = w.grab().toImage();
    // The folder can be set through the environment. The file name is fixed, so each run replaces
    // the picture of the last.
    const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR", QDir::tempPath());
    image.save(folder + "/corvane_plotwidget.png");
    int red = 0;
    // Looks for red 255 with green near 127, as red at half strength over white gives. Every
    // second pixel is read in both directions, so 1,000 hits stand for about 4,000 pixels.
    for (int y = 0; y < image.height(); y += 2)
        for (int xx = 0; xx < image.width(); xx += 2)
            red += qAbs(qRed(image.pixel(xx, y)) - 255) < 3 && qAbs(qGreen(image.pixel(xx, y)) - 127) < 4 ? 1
                                                                                                          : 0;
    QVERIFY(red > 1000);
    QVERIFY(w.plot->zoomerBottomLeft->horizontalScrollBar()->isVisible());
    // The curve was named Position 1 with no line break, so the break found here shows that a line
    // was added to its title.
    QVERIFY(w.plot->itemList(QwtPlotItem::Rtti_PlotCurve).first()->title().text().contains('\n'));
}

CORVANE_TEST_MAIN(TestPlotWidget)
#include "tst_plotwidget.moc"

/*
 * Drives one main window through a chain of checks on a project's data filters and the daily flow
 * totals that follow from them. The first slot opens the sample, selects a sensor and keeps its
 * totals as the baseline. The later slots remove the second filter, mark the same span again
 * through the graph and the filter dialog, then save and reopen the project, each time comparing
 * fresh totals with that baseline. Qt Test runs the slots in the order they are declared, and each
 * starts from the window and filters the one before it left, so they can't be reordered.
 */
#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "DataContainer.h"
#include "DataFilterDialog.h"
#include "DataFilterTimeInterpolate.h"
#include "File.h"
#include "Files.h"
#include "Globals.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "Plot.h"
#include "PlotArea.h"
#include "PlotSelector.h"
#include "PlotWidget.h"
#include "Prompts.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "SignalsView.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>

namespace
{
// The same total, or no total on both sides (the day of the removed span).
bool sameTotal(double a, double b)
{
    // NaN equals nothing, itself included, so two missing totals need their own test. With NaN on
    // one side only, both halves are false and the totals count as different.
    return (std::isnan(a) && std::isnan(b)) || qFuzzyCompare(a, b);
}

// Both ends are looked up by exact match among the sensor's reading times, so each must be the
// time of a reading.
const QDateTime SpikeBegin(QDate(2021, 6, 16), QTime(14, 0));
const QDateTime SpikeEnd(QDate(2021, 6, 16), QTime(15, 0));
} // namespace

// Data filters in the main window on the two-sensor HFD sample, whose first
// sensor has a heat-pulse spike on 16 June that its time interpolation
// covers: taking the filter off raises that day's water use, marking the
// spike again on the signals graph restores every daily total, and the
// marked filter survives saving and reopening. With CORVANE_SCREENSHOT_DIR
// set, the shaded graph and the Signals page leave a picture.
class TestSignalFilters : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    // Created in initTestCase and deleted in cleanupTestCase, so it outlives the single slots. The
    // two pointers below are found among its children and go with it.
    MainWindow* m_window = nullptr;
    CentralWidget* m_central = nullptr;
    ContextDockWidget* m_context = nullptr;
    // Lasts as long as the test object, so the saved project is still there when it is reopened.
    QTemporaryDir m_folder;
    // Totals with the sample's own filters in place, set once and then only compared with.
    QVector<double> m_original;

    // Finds a button by its exact caption. The hidden check passes over buttons hidden themselves,
    // while one on a hidden parent page can still match.
    QPushButton* button(QWidget* parent, const QString& text)
    {
        for (QPushButton* b : parent->findChildren<QPushButton*>())
            if (b->text() == text && !b->isHidden())
                return b;
        return nullptr;
    }
    void select()
    {
        const QString path = Files::instance()->fileNames().first();
        // Calls the window's slot by name, with the file and the sensor as the path to select. The
        // checks below confirm that the selection arrived.
        QMetaObject::invokeMethod(m_window, "filesSingleItemSelected",
                                  Q_ARG(QStringList, QStringList({path, "HFD8-2001"})));
        QVERIFY(settings());
        QCOMPARE(settings()->sensorName, QString("HFD8-2001"));
    }
    // Asked of the context page at each call, so the answer follows the current selection, also
    // after the project is reopened.
    Settings* settings() const { return m_context->currentSettings(); }
    DataContainer* data() const { return m_context->currentDataContainer(); }
    // The daily totals as the Flow rate module computes them.
    QVector<double> dailyTotals()
    {
        // The click leaves the window on the Flow rate module, which is why the slots that need
        // the signals click Signals again.
        button(m_central, "Flow rate")->click();
        QCoreApplication::processEvents();
        return data()->flowRateDaily();
    }
    int dayIndex(const QDate& day) const { return data()->flowRateDailyDates.indexOf(day); }
    void shoot(const QString& name)
    {
        const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            m_window->grab().save(QDir(shots).filePath(name + ".png"));
    }

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        m_window->resize(1500, 900);
        m_window->show();
        ScriptedPrompts prompts;
        m_window->openProject(g_documentsFolder + "/Corvane/samples/sample2.jxw");
        QVERIFY(prompts.records().isEmpty());
        m_central = m_window->findChild<CentralWidget*>();
        m_context = m_window->findChild<ContextDockWidget*>();
        select();
        m_original = dailyTotals();
        QVERIFY(m_original.size() > 10);
        // An index of at least 4 puts day 0 more than three days before the spike, so the later
        // check of untouched days has something to compare. It also rules out -1, a day not found.
        QVERIFY(dayIndex(SpikeBegin.date()) > 3);
        QCOMPARE(settings()->dataFilters.size(), 2);
        // Opening and calculating must leave the project unmodified, or the check after the
        // removal would prove nothing.
        QVERIFY(!m_window->isWindowModified());
    }

    void cleanupTestCase() { delete m_window; }

    void removingTheSpikeFilterRaisesThatDay()
    {
        button(m_central, "Signals")->click();
        QCOMPARE(m_context->currentPageIndex(), 1);
        QListWidget* list = m_context->m_signalsDataFiltersListWidget;
        QCOMPARE(list->count(), 2);
        QVERIFY(list->item(1)->text().startsWith("Time interpolate ("));
        list->setCurrentRow(1);
        m_context->m_signalsDataFiltersRemovePushButton->click();
        QCOMPARE(list->count(), 1);
        QVERIFY(m_window->isWindowModified());
        const QVector<double> totals = dailyTotals();
        QCOMPARE(totals.size(), m_original.size());
        // The rise must pass one percent, so rounding can't count as one: a former total of 20 has
        // to exceed 20.2.
        const int spikeDay = dayIndex(SpikeBegin.date());
        // The spike reads as more heat carried away: more water that day.
        QVERIFY2(totals.at(spikeDay) > m_original.at(spikeDay) * 1.01,
                 qPrintable(QString("%1 vs %2").arg(totals.at(spikeDay)).arg(m_original.at(spikeDay))));
        // Days whose K-value windows do not reach the spike keep their totals.
        for (int day = 0; day < totals.size(); ++day)
            if (qAbs(day - spikeDay) > 3)
                QVERIFY2(sameTotal(totals.at(day), m_original.at(day)), qPrintable(QString::number(day)));
    }

    void markingTheSpikeRestoresEveryDay()
    {
        button(m_central, "Signals")->click();
        PlotWidget* graph = m_central->signalsView->signalsPlotWidget;
        QVERIFY(graph->isVisible());
        const int first = data()->dateTimes().indexOf(SpikeBegin);
        const int last = data()->dateTimes().indexOf(SpikeEnd);
        // A time that isn't found gives -1, which would fail here before it is used as an index.
        QVERIFY(first > 0 && last > first);
        const QString position = data()->positionsStringList().at(1);
        // Set up before the selection is emitted, since the dialog opens during that signal and
        // has to be answered there.
        onModal<DataFilterDialog>([position](DataFilterDialog* dialog) {
            dialog->m_timeInterpolateRadioButton->click();
            dialog->m_timeInterpolateAboveRadioButton->click();
            dialog->m_timeInterpolateAboveLineEdit->setText("2");
            // Position names can label boxes elsewhere in the dialog, so the box must also share
            // its parent with the time interpolation's own "all" box.
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                if (box->text() == position &&
                    box->parentWidget() == dialog->m_timeInterpolatePositionsAllCheckBox->parentWidget())
                    box->click();
            dialog->accept();
        });
        PlotSelector* selector = graph->plot->selector;
        selector->area->setXInterval(data()->secondsTimeLine().at(first), data()->secondsTimeLine().at(last));
        selector->area->setVisible(true);
        // The polygon is empty: the span comes from the area's interval set above. The cast picks
        // the QwtPicker signal that carries a polygon.
        emit static_cast<QwtPicker*>(selector)->selected(QPolygon());

        QCOMPARE(settings()->dataFilters.size(), 2);
        auto* filter = dynamic_cast<DataFilterTimeInterpolate*>(settings()->dataFilters.last());
        QVERIFY(filter);
        QCOMPARE(filter->beginDateTime, SpikeBegin);
        QCOMPARE(filter->endDateTime, SpikeEnd);
        QCOMPARE(filter->positionIndices, QList<int>{1});
        QCOMPARE(filter->aboveValue, 2.0);
        QListWidget* list = m_context->m_signalsDataFiltersListWidget;
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentRow(), 1);

        // The new filter shaded on the graph, its tool tip on the page.
        emit list->itemClicked(list->item(1));
        emit list->itemEntered(list->item(1));
        QVERIFY(m_central->signalsView->signalsDataFilterArea);
        QCOMPARE(m_central->signalsView->signalsDataFilterArea->plot(), graph->plot);
        QCOMPARE(list->item(1)->toolTip(),
                 "Interpolating all values above or equal to 2 \non positions: " + position);
        // The margin is sixty readings, not minutes, on either side, so the record must reach that
        // far both ways.
        graph->plot->setAxisScale(QwtPlot::xBottom, data()->secondsTimeLine().at(first - 60),
                                  data()->secondsTimeLine().at(last + 60));
        graph->plot->replot();
        QCoreApplication::processEvents();
        shoot("signals_data_filter_shaded");

        const QVector<double> totals = dailyTotals();
        for (int day = 0; day < totals.size(); ++day)
            QVERIFY2(sameTotal(totals.at(day), m_original.at(day)), qPrintable(QString::number(day)));
    }

    // Saved into another folder than the sample's: the data file is found again.
    void theMarkedFilterIsSaved()
    {
        const QString path = m_folder.filePath("filtered.jxw");
        {
            // The inner block ends this set of scripted prompts before the next one is made for
            // the reopening.
            ScriptedPrompts saving;
            saving.expectFile(Prompts::Kind::SaveFile, path);
            bool saved = false;
            // The outer check tells that the slot was found and called, the next one that it
            // reported success.
            QVERIFY(QMetaObject::invokeMethod(m_window, "fileSaveAs", Q_RETURN_ARG(bool, saved)));
            QVERIFY(saved);
            QCOMPARE(saving.pending(), 0);
        }
        QVERIFY(!m_window->isWindowModified());
        ScriptedPrompts prompts;
        m_window->openProject(path);
        QVERIFY(prompts.records().isEmpty());
        select();
        QCOMPARE(settings()->dataFilters.size(), 2);
        auto* filter = dynamic_cast<DataFilterTimeInterpolate*>(settings()->dataFilters.last());
        QVERIFY(filter);
        QCOMPARE(filter->beginDateTime, SpikeBegin);
        QCOMPARE(filter->endDateTime, SpikeEnd);
        // The dialog's "above" choice must come back as this type, not just its limit of 2.
        QCOMPARE(filter->removeType, int(DataFilterTimeInterpolate::AboveOrEqual));
        QCOMPARE(filter->positionIndices, QList<int>{1});
        QCOMPARE(filter->aboveValue, 2.0);
        const QVector<double> totals = dailyTotals();
        // Equal sizes keep the index below within both lists.
        QCOMPARE(totals.size(), m_original.size());
        for (int day = 0; day < totals.size(); ++day)
            QVERIFY(sameTotal(totals.at(day), m_original.at(day)));
    }
};

CORVANE_TEST_MAIN(TestSignalFilters)
#include "tst_signalfilters.moc"

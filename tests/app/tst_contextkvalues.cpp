/*
 * Drives the real main window through its buttons, lists and dialogs and compares the K-value text
 * it shows with numbers parsed from an exported CSV report. One test opens a prepared project,
 * takes a report, makes one change, reads the pages and takes a second report to check them
 * against. The other rewrites a number inside a saved project file and checks which fields come up
 * blank. Both start from open(), which leaves a sensor selected, and the other helpers rely on
 * that selection. The window is shared by all test rows, so each row opens its project anew.
 */
#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "ContextFlowRatePage.h"
#include "ContextFluxDensityPage.h"
#include "ContextKValuesPage.h"
#include "DataFilterDialog.h"
#include "DataFilterLinearTransform.h"
#include "DataFilterRemoveData.h"
#include "File.h"
#include "Files.h"
#include "Globals.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "Period.h"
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

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <functional>

namespace
{
// The kinds of change after which the program fits the K-values again.
enum class Change {
    AddFilter,
    ModifyFilter,
    MoveFilter,
    DeleteFilter,
    MovingWindow,
    WindowSize,
    TypeManual,
    TypeRegression,
};

// Both ends belong to the span: it runs from the first second of 10 June to the last second of 12
// June, three whole days.
const QDateTime JuneTenth(QDate(2021, 6, 10), QTime(0, 0));
const QDateTime JuneTwelfthEnd(QDate(2021, 6, 12), QTime(23, 59, 59));

// One K-value the Context window shows, where it shows it.
struct Shown {
    QString where;
    int dayOfYear; // 0: the entire period
    // Zero-based, 0 to 3, and also the index into the four fields that report() keeps for a day.
    int position;
    QString text;
};
} // namespace

// Lets QTest store the enum in a data column and fetch it again. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

// The Context window in the main window on the single-sensor HFD sample:
// after every change that makes the program fit the K-values again, each
// page that shows K-values (the K-values page, the K-value rows of the flux
// density and flow rate pages) shows those the K-values report writes, which
// are the ones the results use.
class TestContextKValues : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    // Created in initTestCase() and deleted in cleanupTestCase(). The two pointers below are
    // children found inside it, so they are not deleted separately.
    MainWindow* m_window = nullptr;
    CentralWidget* m_central = nullptr;
    ContextDockWidget* m_context = nullptr;
    QTemporaryDir m_folder;
    // Numbers the report files, so that each report of a run gets its own name in the temporary
    // folder: kvalues1.csv, kvalues2.csv and so on.
    int m_reports = 0;

    QString samples() const { return g_documentsFolder + "/Corvane/samples/"; }
    // Asked for on every call instead of being kept, because opening a project or selecting a
    // sensor can change the answer.
    Settings* settings() const { return m_context->currentSettings(); }

    QPushButton* button(QWidget* parent, const QString& text)
    {
        // isHidden() is true for a widget that was itself hidden, not for one whose parent is
        // hidden. A button on a page that is not showing can therefore still be found.
        for (QPushButton* b : parent->findChildren<QPushButton*>())
            if (b->text() == text && !b->isHidden())
                return b;
        return nullptr;
    }
    void press(const QString& module)
    {
        QPushButton* pressed = button(m_central, module);
        QVERIFY2(pressed, qPrintable(module));
        pressed->click();
        // Handles events still waiting after the click, so that callers read the page once these
        // are done.
        QCoreApplication::processEvents();
    }

    // Opens the sample, edited by `edit` and saved beside it when given, and
    // selects its sensor.
    void open(const std::function<void(Settings*)>& edit)
    {
        // No answers are scripted here, so any prompt raised while opening or saving is recorded
        // and fails the check at the end.
        ScriptedPrompts prompts;
        m_window->openProject(samples() + "sample1.jxw");
        select();
        // The edit changes the Settings object directly, which runs none of the window's own
        // handlers. Saving and opening again makes the program load the edited values as stored
        // ones. The sensor must then be selected again, and the sample itself stays unchanged.
        if (edit) {
            edit(settings());
            QVERIFY(m_window->saveProject(samples() + "edited.jxw"));
            m_window->openProject(samples() + "edited.jxw");
            select();
        }
        QVERIFY(prompts.records().isEmpty());
    }
    void select()
    {
        const QString path = Files::instance()->fileNames().first();
        // The slot is called by name with the file path and the sensor name. Window and test share
        // a thread, so the call finishes before the next line checks the selection.
        QMetaObject::invokeMethod(m_window, "filesSingleItemSelected",
                                  Q_ARG(QStringList, QStringList({path, "Oak Plot A (HFD8-1042)"})));
        QVERIFY(settings());
    }

    // The K-values report of the sensor: its K-value fields by day of the year.
    QMap<int, QStringList> report()
    {
        const QString path = m_folder.filePath(QString("kvalues%1.csv").arg(++m_reports));
        ScriptedPrompts prompts;
        // The answer to the save prompt must be scripted before the action is triggered, because
        // the prompt comes up during trigger().
        prompts.expectFile(Prompts::Kind::SaveFile, path);
        m_window->findChild<QAction*>("m_actionKValues")->trigger();
        QMap<int, QStringList> days;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return days;
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // The first three lines are skipped. In the rest, field 1 is the day of the year and
        // fields 2 to 5 are positions 0 to 3. For 10 June 2021 the key is 161 (151 days to the end
        // of May, plus 10). A second line for the same day would replace the first.
        for (const QString& line : lines.mid(3)) {
            QStringList fields = line.split(',');
            const int day = fields.value(1).toInt();
            days[day] = fields.mid(2, 4);
        }
        return days;
    }

    // The span of the signals graph marked with the mouse and made a filter
    // that removes every measurement of 10 to 12 June.
    void addRemoveFilter()
    {
        press("Signals");
        // Set up before the selection is signalled below, since that signal is what brings up the
        // dialog. The dialog's begin and end are overwritten, so the dates of the filter do not
        // depend on the interval marked on the graph.
        onModal<DataFilterDialog>([](DataFilterDialog* dialog) {
            dialog->m_removeDataRadioButton->click();
            dialog->m_removeDataAllRadioButton->click();
            dialog->setBeginDateTime(JuneTenth);
            dialog->setEndDateTime(JuneTwelfthEnd);
            dialog->accept();
        });
        PlotSelector* selector = m_central->signalsView->signalsPlotWidget->plot->selector;
        selector->area->setXInterval(100000, 200000);
        selector->area->setVisible(true);
        // The cast selects QwtPicker's own signal, which takes a QPolygon. Signals of the same
        // name in a derived picker would hide it.
        emit static_cast<QwtPicker*>(selector)->selected(QPolygon());
    }
    void selectFilter(int row)
    {
        // Row 0 is the filter the sample brings along, so the filters added by the test start at
        // row 1.
        press("Signals");
        m_context->m_signalsDataFiltersListWidget->setCurrentRow(row);
    }
    void chooseKValues(QComboBox* box, int index)
    {
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
        // user, so it is emitted by hand. It is emitted even if the index was already current.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    void change(Change kind)
    {
        switch (kind) {
        case Change::AddFilter:
            addRemoveFilter();
            break;
        case Change::ModifyFilter:
            selectFilter(1);
            onModal<DataFilterDialog>([](DataFilterDialog* dialog) {
                // Moves the end from 12 to 14 June, so the filter spans five days instead of
                // three.
                dialog->setEndDateTime(JuneTwelfthEnd.addDays(2));
                dialog->accept();
            });
            m_context->m_signalsDataFiltersModifyPushButton->click();
            break;
        case Change::MoveFilter:
            // Row 2 is the shift. Moving it up puts it ahead of the removal, which then works on
            // shifted values.
            selectFilter(2);
            m_context->m_signalsDataFiltersMoveUpPushButton->click();
            break;
        case Change::DeleteFilter:
            selectFilter(1);
            m_context->m_signalsDataFiltersRemovePushButton->click();
            break;
        case Change::MovingWindow:
            press("K-values");
            chooseKValues(m_context->m_kValuesBasedOnComboBox, KValuesBasis::MovingWindow);
            break;
        case Change::WindowSize:
            press("K-values");
            // The project was prepared with a size of 5. A spin box emits no change when set to
            // the value it already holds, so the new size has to differ.
            m_context->m_kValuesWindowSizeSpinBox->setValue(3);
            break;
        case Change::TypeManual:
        case Change::TypeRegression:
            press("K-values");
            // The type belongs to a single position, so each position is chosen first and its type
            // set afterwards.
            for (int position = 0; position < 4; ++position) {
                chooseKValues(m_context->m_kValuesPositionComboBox, position);
                chooseKValues(m_context->m_kValuesTypeComboBox,
                              kind == Change::TypeManual ? KValueType::Manual : KValueType::FromRegression);
            }
            break;
        }
    }

    // The rows of a flux density or flow rate page; none under a moving window.
    void readRows(ContextGraphPage* page, const QString& where, QList<Shown>* shown)
    {
        const bool movingWindow = settings()->periods.current()->kValuesBasedOn == KValuesBasis::MovingWindow;
        for (int position = 0; position < 4; ++position) {
            // Column 1 of the grid holds the value field. A missing item or another kind of widget
            // gives null and fails the check below.
            QLayoutItem* item = page->m_kValuesGridLayout->itemAtPosition(position, 1);
            auto* edit = qobject_cast<QLineEdit*>(item ? item->widget() : nullptr);
            QVERIFY2(edit, qPrintable(where));
            if (movingWindow)
                QVERIFY2(edit->text().isEmpty() && !edit->isEnabled(), qPrintable(where));
            else
                *shown << Shown{where, 0, position, edit->text()};
        }
    }
    // The K-values page, each position in turn: the value of the type shown.
    void readKValuesPage(QList<Shown>* shown)
    {
        // Used under a moving window, where K-values differ by day. 13 June 2021, for example,
        // gives 164, the key of that day in report().
        const int day = m_context->m_kValuesDayComboBox->currentData().toDate().dayOfYear();
        const bool movingWindow =
            m_context->m_kValuesBasedOnComboBox->currentIndex() == KValuesBasis::MovingWindow;
        // Indexed by the type combo box, so the order must match its entries: automatic,
        // regression, manual.
        const QLineEdit* inUse[] = {m_context->m_kValuesAutomaticAverageValueLineEdit,
                                    m_context->m_kValuesRegressionAverageValueLineEdit,
                                    m_context->m_kValuesManualValueLineEdit};
        for (int position = 0; position < 4; ++position) {
            // Choosing the position refreshes the type and value fields, so it has to come before
            // they are read. The loop leaves position 3 selected.
            chooseKValues(m_context->m_kValuesPositionComboBox, position);
            const int type = m_context->m_kValuesTypeComboBox->currentIndex();
            QCOMPARE(m_context->m_kValuesTypeStackedWidget->currentIndex(), type);
            QVERIFY(type >= 0 && type < 3);
            *shown << Shown{"K-values page", movingWindow ? day : 0, position, inUse[type]->text()};
        }
    }

    // What the flow rate, flux density and K-values pages show, in that order.
    void readEveryPage(QList<Shown>* shown)
    {
        press("Flow rate");
        readRows(m_context->flowRatePage(), "flow rate page", shown);
        press("Flux density");
        readRows(m_context->fluxDensityPage(), "flux density page", shown);
        press("K-values");
        readKValuesPage(shown);
    }

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        m_window->resize(1500, 900);
        m_window->show();
        m_central = m_window->findChild<CentralWidget*>();
        m_context = m_window->findChild<ContextDockWidget*>();
    }

    void cleanupTestCase() { delete m_window; }

    void showsTheKValuesInUse_data()
    {
        QTest::addColumn<Change>("kind");
        QTest::addColumn<int>("basis");
        // A report written before any page is pressed fits the K-values first.
        QTest::addColumn<bool>("reportFirst");
        // Kept as int because the column is declared int, and QTest rejects a value whose type
        // differs from that of its column.
        const int entire = KValuesBasis::EntirePeriod;
        const int moving = KValuesBasis::MovingWindow;
        QTest::newRow("filter added") << Change::AddFilter << entire << false;
        QTest::newRow("filter added, moving window") << Change::AddFilter << moving << false;
        QTest::newRow("filter added, report first") << Change::AddFilter << entire << true;
        QTest::newRow("filter changed") << Change::ModifyFilter << entire << false;
        QTest::newRow("filter moved") << Change::MoveFilter << entire << false;
        QTest::newRow("filter deleted") << Change::DeleteFilter << entire << false;
        QTest::newRow("period moving window") << Change::MovingWindow << entire << false;
        QTest::newRow("period window size") << Change::WindowSize << moving << false;
        QTest::newRow("type manual") << Change::TypeManual << entire << false;
        QTest::newRow("type regression") << Change::TypeRegression << entire << false;
    }

    void showsTheKValuesInUse()
    {
        QFETCH(Change, kind);
        QFETCH(int, basis);
        QFETCH(bool, reportFirst);
        // The sample interpolates a position on 17 June; the filters to
        // modify or move come after it, the moved ones in an order that matters.
        open([&](Settings* edited) {
            Period* period = edited->periods.current();
            period->kValuesBasedOn = basis;
            if (basis == KValuesBasis::MovingWindow)
                period->setKValuesWindowSize(5);
            edited->kValueDay = JuneTwelfthEnd.date().addDays(1);
            if (kind == Change::ModifyFilter)
                edited->dataFilters << new DataFilterRemoveData(JuneTenth, JuneTwelfthEnd,
                                                                DataFilterRemoveData::All);
            if (kind == Change::MoveFilter) {
                // Shifted down first, every measurement of the span is removed.
                auto* remove =
                    new DataFilterRemoveData(JuneTenth, JuneTwelfthEnd, DataFilterRemoveData::BelowOrEqual);
                // Take a reading of 400. With the removal first, 400 is above -500 and stays, then
                // becomes -600. With the shift first, 400 becomes -600, which is below -500, and
                // is removed. The result thus depends on the order of the two filters.
                remove->belowValue = -500;
                auto* shift = new DataFilterLinearTransform(JuneTenth, JuneTwelfthEnd);
                shift->positionIndices = {0, 1, 2, 3};
                shift->offset = -1000;
                edited->dataFilters << remove << shift;
            }
        });
        // A failed QVERIFY in a helper returns from that helper alone, so the test has to ask and
        // stop by itself.
        if (QTest::currentTestFailed())
            return;
        if (kind == Change::DeleteFilter) {
            // As a user meets it: the filter made and its results seen first.
            addRemoveFilter();
            press("Flow rate");
        }
        const QMap<int, QStringList> before = report();

        change(kind);
        if (QTest::currentTestFailed())
            return;
        if (reportFirst)
            report();
        QList<Shown> shown;
        readEveryPage(&shown);
        if (QTest::currentTestFailed())
            return;

        // Taken after the pages were read, so that writing it cannot refresh a page before its
        // text is recorded.
        const QMap<int, QStringList> used = report();
        QVERIFY(!used.isEmpty());
        // The change does move the K-values in use.
        QVERIFY(used != before);
        // Mismatches are collected and reported together, so one run shows every page and position
        // that differs.
        QStringList wrong;
        for (const Shown& s : qAsConst(shown)) {
            // A value for the entire period is compared with the earliest day in the report, as
            // QMap sorts by key. first() needs a map that is not empty, which was checked above.
            const QStringList day = s.dayOfYear ? used.value(s.dayOfYear) : used.first();
            // The report's text is parsed and written again with six significant digits to match
            // the fields: 0.61234567 becomes 0.612346. A blank or absent field parses as 0 and
            // gives "0", not an empty text.
            const QString expected = QString::number(day.value(s.position).toDouble(), 'g', 6);
            if (s.text != expected)
                wrong << QString("%1, position %2, day %3: shows %4, in use %5")
                             .arg(s.where)
                             .arg(s.position)
                             .arg(s.dayOfYear)
                             .arg(s.text, expected);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    }

    void aManualKValueStoredAsNoNumberShowsNone_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("basis");
        for (const char* stored : {"nan", "inf", "-inf"}) {
            QTest::addRow("%s, entire period", stored) << stored << int(KValuesBasis::EntirePeriod);
            QTest::addRow("%s, moving window", stored) << stored << int(KValuesBasis::MovingWindow);
        }
    }
    // A project whose manual K-value of a position is stored as no number:
    // that position shows no K-value on any page, as a day without a fit,
    // where the other positions show theirs.
    void aManualKValueStoredAsNoNumberShowsNone()
    {
        QFETCH(QString, stored);
        QFETCH(int, basis);
        open([&](Settings* edited) {
            Period* period = edited->periods.current();
            period->kValuesBasedOn = basis;
            // Covers both bases: the value for the entire period and the one in each entry of the
            // current window size. Position 1 is thus manual whichever day the page shows.
            QList<KValue*> kValues{period->kValue(1)};
            for (KValuePeriod& entry : period->kValuePeriods[period->kValuesWindowSize])
                kValues << entry.kValue(1);
            for (KValue* kValue : kValues) {
                kValue->type = KValueType::Manual;
                // 0.625 is 5/8, exact in binary, so it is saved as precisely this text and can be
                // found in the file below.
                kValue->manualValue = 0.625;
            }
        });
        if (QTest::currentTestFailed())
            return;
        QFile file(samples() + "edited.jxw");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray project = file.readAll();
        file.close();
        // Makes sure there is something to replace; otherwise the project would be opened with an
        // ordinary number in it.
        QVERIFY(project.contains("ManualValue=\"0.625\""));
        project.replace("ManualValue=\"0.625\"", "ManualValue=\"" + stored.toLatin1() + '"');
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(project) == project.size());
        // Closing writes out buffered data before the program reads the file. The project is then
        // opened directly, since open() would save over the altered file.
        file.close();
        ScriptedPrompts prompts;
        m_window->openProject(file.fileName());
        select();
        QVERIFY(prompts.records().isEmpty());

        QList<Shown> shown;
        readEveryPage(&shown);
        // Three pages with four positions each give 12. Under a moving window the two graph pages
        // add none, which leaves the 4 of the K-values page.
        QCOMPARE(shown.size(), basis == KValuesBasis::EntirePeriod ? 12 : 4);
        for (const Shown& s : qAsConst(shown)) {
            bool number = false;
            s.text.toDouble(&number);
            const QString where = QString("%1, position %2: %3").arg(s.where).arg(s.position).arg(s.text);
            QVERIFY2(s.position == 1 ? s.text.isEmpty() : number, qPrintable(where));
        }

        // A word typed there is refused and brings back no number either.
        QList<QLineEdit*> fields{m_context->m_kValuesManualValueLineEdit};
        chooseKValues(m_context->m_kValuesPositionComboBox, 1);
        // Under a moving window the rows of the flux density page are disabled, so the field on
        // the K-values page is the one tried.
        if (basis == KValuesBasis::EntirePeriod) {
            press("Flux density");
            QLayoutItem* row = m_context->fluxDensityPage()->m_kValuesGridLayout->itemAtPosition(1, 1);
            fields << qobject_cast<QLineEdit*>(row ? row->widget() : nullptr);
            QVERIFY(fields.last());
        }
        for (QLineEdit* field : fields) {
            field->setText("abc");
            // setText() does not emit editingFinished(), so it is emitted here to make the program
            // take up the text.
            emit field->editingFinished();
            QVERIFY2(field->text().isEmpty(), qPrintable(field->text()));
        }
    }
};

CORVANE_TEST_MAIN(TestContextKValues)
#include "tst_contextkvalues.moc"

#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "File.h"
#include "Files.h"
#include "Globals.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "Period.h"
#include "Plot.h"
#include "PlotPropertiesDialog.h"
#include "PlotWidget.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "SignalsView.h"
#include "TestMain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <qwt_scale_div.h>

#include <functional>
#include <memory>

namespace
{
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Seconds of the signals graph's X axis, counted from the record's first row.
const double Day = 86400.0;
const double LastOfSecondDay = 2 * Day - 600;
} // namespace

// Lists of days shown in the system's short date format, which may give the
// year in two digits (run under en_US and de_DE): the day chosen on the
// Context window's K-values page is the day whose K-value is edited, and the
// axis days chosen in a module graph's properties dialog are the days drawn,
// through OK, a save and a reopened project, in every century the program
// reads.
class TestListedDays : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    MainWindow* m_window = nullptr;
    CentralWidget* m_central = nullptr;
    ContextDockWidget* m_context = nullptr;
    QString m_folder;

    // sample1's logger and readings, every 10 minutes for three days from
    // 00:00 of `first`; the file's path.
    QString writeRecord(const QDate& first)
    {
        const QList<QByteArray> lines =
            readAll(g_documentsFolder + "/Corvane/samples/sample1.csv").split('\n');
        if (lines.size() < 4 + 432)
            return QString();
        QByteArray text;
        for (int i = 0; i < 4; ++i)
            text += lines.at(i) + '\n';
        const QDateTime start(first, QTime(0, 0), Qt::UTC);
        for (int i = 0; i < 432; ++i)
            text += QLocale::c().toString(start.addSecs(600 * i), "dd/MM/yyyy,HH:mm:ss").toLatin1() + ',' +
                    lines.at(4 + i).split(',').mid(2).join(',') + '\n';
        const QString path = m_folder + QString("/record-%1.csv").arg(first.year());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return QString();
        return path;
    }

    void add(const QString& path)
    {
        ScriptedPrompts prompts;
        File* file = Files::instance()->add(path);
        QVERIFY(file->load());
        file->calculate();
        VERIFY_PROMPTS_DONE(prompts);
    }

    Settings* settings() const { return m_context->currentSettings(); }

    void select(const QString& path)
    {
        File* file = Files::instance()->file(path);
        QVERIFY(file);
        QMetaObject::invokeMethod(m_window, "filesSingleItemSelected",
                                  Q_ARG(QStringList, QStringList({path, file->sensorNames.value(0)})));
        QVERIFY(settings());
    }

    void press(const QString& module)
    {
        for (QPushButton* b : m_central->findChildren<QPushButton*>())
            if (b->text() == module && !b->isHidden()) {
                b->click();
                QCoreApplication::processEvents();
                return;
            }
        QFAIL(qPrintable(module));
    }

    // Opens the signals graph's properties dialog, lets `act` edit it and
    // presses OK; fails at once when the dialog is not accepted.
    void editGraphProperties(const std::function<void(PlotPropertiesDialog*)>& act)
    {
        const auto accepted = std::make_shared<bool>(false);
        onModal<PlotPropertiesDialog>([act, accepted](PlotPropertiesDialog* dialog) {
            act(dialog);
            QPushButton* ok = dialog->m_buttonBox->button(QDialogButtonBox::Ok);
            *accepted = ok->isEnabled();
            if (*accepted)
                ok->click();
            else
                dialog->reject();
        });
        QMetaObject::invokeMethod(m_central->signalsView, "signalsPlotPropertiesTriggered");
        QVERIFY2(*accepted, "the dialog was not shown, or OK was not enabled");
    }

    void reopen(const QString& dataPath)
    {
        ScriptedPrompts prompts;
        const QString projectPath = dataPath + ".jxw";
        QVERIFY(m_window->saveProject(projectPath));
        m_window->clearProject();
        m_window->openProject(projectPath);
        VERIFY_PROMPTS_DONE(prompts);
        select(dataPath);
    }

    // The X range the signals graph draws.
    QPair<double, double> drawnXRange()
    {
        press("Signals");
        const Plot* plot = m_central->signalsView->signalsPlotWidget->plot;
        const QwtScaleDiv& scale = plot->axisScaleDiv(QwtPlot::xBottom);
        return {scale.lowerBound(), scale.upperBound()};
    }

private slots:
    void initTestCase()
    {
        m_window = new MainWindow;
        m_window->resize(1500, 900);
        m_window->show();
        m_central = m_window->findChild<CentralWidget*>();
        m_context = m_window->findChild<ContextDockWidget*>();
        m_folder = g_documentsFolder + "/listeddays";
        QVERIFY(QDir().mkpath(m_folder));
    }

    void cleanupTestCase() { delete m_window; }

    void init() { m_window->clearProject(); }

    void chosenDaysSurviveReopening_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::newRow("1916") << QDate(1916, 6, 1);
        QTest::newRow("2060") << QDate(2060, 6, 1);
        QTest::newRow("2150") << QDate(2150, 6, 1);
    }
    void chosenDaysSurviveReopening()
    {
        QFETCH(QDate, first);
        const QDate second = first.addDays(1);
        const QString path = writeRecord(first);
        QVERIFY(!path.isEmpty());
        add(path);
        select(path);

        press("K-values");
        choose(m_context->m_kValuesBasedOnComboBox, KValuesBasis::MovingWindow);
        QCOMPARE(m_context->m_kValuesDayComboBox->count(), 3);
        choose(m_context->m_kValuesDayComboBox, 1);
        QCOMPARE(settings()->kValueDay, second);
        choose(m_context->m_kValuesPositionComboBox, 0);
        choose(m_context->m_kValuesTypeComboBox, KValueType::Manual);
        m_context->m_kValuesManualValueLineEdit->setText("0.625");
        emit m_context->m_kValuesManualValueLineEdit->editingFinished();
        const KValuePeriod* edited = settings()->periods.current()->kValuePeriod(second);
        QVERIFY(edited);
        QCOMPARE(edited->kValue(0)->manualValue, 0.625);

        press("Signals");
        editGraphProperties([](PlotPropertiesDialog* dialog) {
            dialog->m_xAxisAutoscaleCheckBox->click();
            choose(dialog->m_xAxisMinimumComboBox, 1);
            choose(dialog->m_xAxisMaximumComboBox, 1);
        });
        const PlotProperties* properties = &settings()->signalsPlotProperties;
        QVERIFY(!properties->xAxisAutoscale);
        QCOMPARE(properties->xAxisMinimum, second);
        QCOMPARE(properties->xAxisMaximum, second);

        reopen(path);
        properties = &settings()->signalsPlotProperties;
        QCOMPARE(properties->xAxisMinimum, second);
        QCOMPARE(properties->xAxisMaximum, second);
        QCOMPARE(drawnXRange(), qMakePair(Day, LastOfSecondDay));
        // The K-value typed for the chosen day is that day's, and the page
        // shows it when the day is chosen again.
        press("K-values");
        choose(m_context->m_kValuesDayComboBox, 1);
        QCOMPARE(settings()->kValueDay, second);
        QCOMPARE(m_context->m_kValuesManualValueLineEdit->text(), QString("0.625"));
        const KValuePeriod* entry = settings()->periods.current()->kValuePeriod(second);
        QVERIFY(entry);
        QCOMPARE(entry->kValue(0)->type, int(KValueType::Manual));
        QCOMPARE(entry->kValue(0)->manualValue, 0.625);

        // OK with only a font size changed keeps the axis days.
        press("Signals");
        editGraphProperties([](PlotPropertiesDialog* dialog) {
            dialog->m_titleFontSizeSpinBox->setValue(dialog->m_titleFontSizeSpinBox->value() + 1);
        });
        QCOMPARE(properties->xAxisMinimum, second);
        QCOMPARE(properties->xAxisMaximum, second);
        reopen(path);
        QCOMPARE(settings()->signalsPlotProperties.xAxisMinimum, second);
        QCOMPARE(settings()->signalsPlotProperties.xAxisMaximum, second);
        QCOMPARE(drawnXRange(), qMakePair(Day, LastOfSecondDay));
        m_window->clearProject();
    }

    // A stored axis day with a four-digit year is that year's, before 1950
    // too: a minimum day long before the record draws from its first row.
    void storedFourDigitYearIsKept()
    {
        const QString path = writeRecord(QDate(2024, 6, 1));
        QVERIFY(!path.isEmpty());
        add(path);
        select(path);
        PlotProperties& written = settings()->signalsPlotProperties;
        written.xAxisAutoscale = false;
        written.xAxisMinimum = QDate(1924, 6, 2);
        written.xAxisMaximum = QDate(2024, 6, 2);
        const QString projectPath = path + ".jxw";
        QVERIFY(m_window->saveProject(projectPath));
        QVERIFY(readAll(projectPath).contains("XAxisMinimum=\"02/06/1924\" XAxisMaximum=\"02/06/2024\""));
        reopen(path);
        QCOMPARE(settings()->signalsPlotProperties.xAxisMinimum, QDate(1924, 6, 2));
        QCOMPARE(settings()->signalsPlotProperties.xAxisMaximum, QDate(2024, 6, 2));
        QCOMPARE(drawnXRange(), qMakePair(0.0, LastOfSecondDay));
        m_window->clearProject();
    }
};

CORVANE_TEST_MAIN(TestListedDays)
#include "tsx_listeddays.moc"

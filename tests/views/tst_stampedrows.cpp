// Another logger's rows stamped with a zone of their own (a date format with
// a zone) are shown in that zone, whatever the system's zone: the Quick
// View's time axis, Visualise's day windows and the graph data written.
#include "ExportText.h"
#include "File.h"
#include "Files.h"
#include "GraphDataExport.h"
#include "LocalZone.h"
#include "Plot.h"
#include "PlotWidget.h"
#include "QuickView.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "VisualizeDataFilter.h"
#include "VisualizeGraph.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <qwt_scale_draw.h>

namespace
{
// Six days of hourly rows from 26 March 2021 00:00 on the stamp's clock,
// over the spring change of the zones tried; every value 1.
const QDate FirstDay(2021, 3, 26);
const int Days = 6;

QDateTime stampReading(int row)
{
    return QDateTime(FirstDay, QTime(0, 0), Qt::UTC).addSecs(3600LL * row);
}

QString shortLabel(const QDateTime& reading)
{
    const QLocale locale = QLocale::system();
    return locale.toString(reading.date(), QLocale::ShortFormat) + "\n" +
           locale.toString(reading.time(), QLocale::ShortFormat);
}
} // namespace

class TestStampedRows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // The logger's file with every row stamped `stamp` ("UTC",
    // "UTC+01:00"), loaded in the system zone `zone`.
    File* load(const QByteArray& zone, const QString& stamp)
    {
        const LocalZone local(zone);
        const QString path = m_folder.filePath(QString("stamped_%1_%2.txt")
                                                   .arg(QString(zone).replace('/', '_'))
                                                   .arg(QString(stamp).replace(':', '_').replace('+', 'p')));
        QFile text(path);
        if (!text.open(QIODevice::WriteOnly))
            return nullptr;
        text.write("Time\tTemp\n");
        for (int row = 0; row < Days * 24; ++row)
            text.write((stampReading(row).toString("yyyy-MM-dd HH:mm ") + stamp + "\t1\n").toLatin1());
        text.close();
        File* file = Files::instance()->add(path);
        file->fileKind = DataFileKind::NonQelt;
        file->nonQeltSettings.dateTimeDateFormat = "yyyy-MM-dd";
        file->nonQeltSettings.dateTimeTimeFormat = "HH:mm t";
        return file->loadNonQelt() && file->dateTimes.size() == Days * 24 ? file : nullptr;
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    void shownInTheStampsZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("stamp");
        // The stamp's offset is the system zone's winter offset.
        QTest::newRow("London, stamped UTC") << QByteArray("Europe/London") << "UTC";
        QTest::newRow("Berlin, stamped UTC+01:00") << QByteArray("Europe/Berlin") << "UTC+01:00";
        QTest::newRow("Berlin, stamped UTC") << QByteArray("Europe/Berlin") << "UTC";
        QTest::newRow("Sydney, stamped UTC+01:00") << QByteArray("Australia/Sydney") << "UTC+01:00";
    }

    void shownInTheStampsZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, stamp);
        ScriptedPrompts prompts;
        File* file = load(zone, stamp);
        QVERIFY(file);
        VERIFY_PROMPTS_DONE(prompts);
        const LocalZone local(zone);
        const QStringList path{file->fileName, "Temp"};

        // The Quick View's time axis labels each row with its own stamp.
        QuickView view;
        view.updateRequired = true;
        view.redraw(path);
        const QwtScaleDraw* axis = view.plotWidget->plot->axisScaleDraw(QwtPlot::xBottom);
        for (int row = 0; row < file->dateTimes.size(); ++row)
            QCOMPARE(axis->label(file->secondsTimeLine[row]).text(), shortLabel(stampReading(row)));

        // Visualise's day Sum: one window per day of the stamp's clock, each
        // of its 24 rows, ending at the stamp's midnight.
        QVector<QDateTime> times = file->dateTimes;
        QVector<double> seconds = file->secondsTimeLine;
        QVector<double> values = file->columns.first();
        VisualizeDataFilter sum;
        sum.type = VisualizeDataFilterType::Sum;
        sum.sumTimeWindowSize = 1;
        sum.sumTimeWindowUnit = WindowUnit::Day;
        sum.apply(&times, &seconds, &values, file->clock);
        QStringList windows;
        for (int i = 0; i < times.size(); ++i)
            windows << times[i].toString("dd HH:mm ") + QString::number(values[i]);
        // Drawn as steps from 0 to 0, each day's from its midnight to the
        // next, the last day's to the last row. A window holds the row at
        // its end; the first holds its first row too.
        const QDateTime lastRow = stampReading(Days * 24 - 1);
        QStringList expected{FirstDay.toString("dd 00:00 0")};
        for (int day = 0; day < Days; ++day) {
            const QDateTime end =
                day + 1 < Days ? QDateTime(FirstDay.addDays(day + 1), QTime(0, 0)) : lastRow;
            const QString rows = QString::number(day == 0 ? 25 : day + 1 < Days ? 24 : 23);
            expected << FirstDay.addDays(day).toString("dd 00:00 ") + rows
                     << end.toString("dd HH:mm ") + rows;
        }
        expected << lastRow.toString("dd HH:mm 0");
        QCOMPARE(windows, expected);

        // The graph data written: every row at its stamp's date and time.
        VisualizeGraph graph("Stamped");
        graph.addCurve(path)->title = "Temp";
        const QString written = m_folder.filePath("graph.txt");
        QCOMPARE(GraphDataExport(&graph, file->dateTimes.first(), file->secondsTimeLine.first(), file->clock)
                     .write(written),
                 QStringList{written});
        QFile out(written);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = out.readAll().split('\n');
        QCOMPARE(lines.size(), Days * 24 + 2); // a header and a final line end
        for (int row = 0; row < Days * 24; ++row) {
            const QList<QByteArray> fields = lines[row + 1].split('\t');
            QVERIFY(fields.size() >= 3);
            QCOMPARE(QString(fields[0] + ' ' + fields[2]),
                     ExportText::shortDate(stampReading(row).date()) + ' ' +
                         ExportText::shortTime(stampReading(row).time()));
        }
        VERIFY_PROMPTS_DONE(prompts);
        Files::instance()->remove(file->fileName);
    }

    // The axis labels of rows stamped UTC are the stamps in every zone of
    // the system's time-zone database.
    void labelsInEveryZone()
    {
        ScriptedPrompts prompts;
        File* file = load("UTC", "UTC");
        QVERIFY(file);
        QuickView view;
        view.updateRequired = true;
        view.redraw({file->fileName, "Temp"});
        const QwtScaleDraw* axis = view.plotWidget->plot->axisScaleDraw(QwtPlot::xBottom);
        int zones = 0;
        for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
            const LocalZone local(id);
            ++zones;
            for (int row = 0; row < file->dateTimes.size(); row += 5) {
                const QString label = axis->label(file->secondsTimeLine[row]).text();
                if (label != shortLabel(stampReading(row)))
                    QFAIL(qPrintable(QString("%1: row %2 labelled %3").arg(QString(id)).arg(row).arg(label)));
            }
        }
        QVERIFY(zones > 300);
        VERIFY_PROMPTS_DONE(prompts);
        Files::instance()->remove(file->fileName);
    }
};

CORVANE_TEST_MAIN(TestStampedRows)
#include "tst_stampedrows.moc"

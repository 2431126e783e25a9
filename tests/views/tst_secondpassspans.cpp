// Spans around an autumn clock change, where the clock shows an hour (or half
// an hour) twice: a span marked on the Signals page or a Visualise graph, or
// kept through a filter's dialog, removes exactly the rows marked, as the
// dialog leaves it and as a saved project reads it back; a span stored by a
// project written before keeps removing what it removed then. Zones whose
// clock goes back with a summer-time flag (Berlin), without one (Moscow in
// 2014) and by 30 minutes (Lord Howe).
#include "CentralWidget.h"
#include "DataFilterChoice.h"
#include "DataFilterDialog.h"
#include "DataFilterRemoveData.h"
#include "Globals.h"
#include "LocalClock.h"
#include "LocalZone.h"
#include "ModalDriver.h"
#include "Plot.h"
#include "PlotArea.h"
#include "PlotDateTimeScale.h"
#include "PlotSelector.h"
#include "PlotTracker.h"
#include "PlotWidget.h"
#include "SensorFixture.h"
#include "SignalDataFilters.h"
#include "SignalsView.h"
#include "TestMain.h"
#include "TimeLineClock.h"
#include "Visualize.h"
#include "VisualizeDataFilter.h"
#include "VisualizeDataFilterDialog.h"
#include "VisualizeGraph.h"

#include <QBuffer>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace
{
QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

QString text(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString("HH:mm");
}

// Reads `element` as an opened project reads a filter's element.
template <typename Filter> bool readInto(Filter* filter, const QString& element)
{
    QBuffer buffer;
    buffer.setData(element.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    return filter->parse(&buffer);
}

// A velocity sensor whose 10-minute rows run from three hours before a
// clock change to three hours after it, on the Signals page: every row at
// its own instant, those the clock shows twice included.
struct Night {
    Night(const QByteArray& zoneName, const QDateTime& change)
        : zone(zoneName), sensor(SensorKind::HrmVelocities, 2)
    {
        g_fileDateFormat = "dd/MM/yyyy";
        g_fileTimeFormat = "HH:mm:ss";
        QVector<QDateTime> times;
        for (int k = -18; k <= 18; ++k)
            times << LocalClock::at(change.toMSecsSinceEpoch() + k * 600000LL);
        sensor.setTimes(times);
        rows = instants();
        central.resize(1000, 600);
        central.setSettingsAndData(&sensor.settings, &sensor.data);
        central.setCurrentModule("rawSignals");
    }
    QVector<qint64> instants() const
    {
        QVector<qint64> at;
        for (const QDateTime& t : sensor.data.dateTimes())
            at << t.toMSecsSinceEpoch();
        return at;
    }
    // The rows gone from the loaded time line, as UTC times.
    QStringList removed() const
    {
        const QVector<qint64> kept = instants();
        QStringList gone;
        for (qint64 t : rows)
            if (!kept.contains(t))
                gone << text(t);
        return gone;
    }
    // The rows from `begin` to `end`, both included.
    QStringList between(const QDateTime& begin, const QDateTime& end) const
    {
        QStringList inside;
        for (qint64 t : rows)
            if (t >= begin.toMSecsSinceEpoch() && t <= end.toMSecsSinceEpoch())
                inside << text(t);
        return inside;
    }
    // Marks [begin, end] on the Signals graph as a drag of the select tool
    // ends there, a fraction of a second inside each end's second.
    void mark(const QDateTime& begin, const QDateTime& end)
    {
        Plot* plot = central.signalsView->shownPlotWidget()->plot;
        const QDateTime origin = plot->tracker->dateTimeOrigin;
        const double offset = plot->tracker->offset;
        PlotSelector* selector = plot->selector;
        selector->area->setXInterval(offset + origin.msecsTo(begin) / 1000.0 + 0.4,
                                     offset + origin.msecsTo(end) / 1000.0 + 0.6);
        selector->area->setVisible(true);
        emit static_cast<QwtPicker*>(selector)->selected(QPolygon());
    }
    // The sensor's filters as a saved project holds them, read back, and
    // the period extracted again through them.
    bool saveAndReopen()
    {
        QList<DataFilter*>& filters = sensor.settings.dataFilters;
        for (int i = 0; i < filters.size(); ++i) {
            auto* read = new DataFilterRemoveData;
            const bool ok = readInto(read, filters.at(i)->stream());
            delete filters.at(i);
            filters[i] = read;
            if (!ok)
                return false;
        }
        SignalDataFilters(&sensor.settings, &sensor.data).rerun();
        return true;
    }

    LocalZone zone;
    SensorFixture sensor;
    QVector<qint64> rows;
    Visualize visualize;
    CentralWidget central{nullptr, &visualize, nullptr, nullptr};
};

void removeAll(DataFilterDialog* dialog)
{
    dialog->m_removeDataRadioButton->click();
    dialog->m_removeDataAllRadioButton->click();
    dialog->accept();
}

// Spans marked on the night of each zone's change, their ends in UTC.
void markedSpans()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("change");
    QTest::addColumn<QDateTime>("begin");
    QTest::addColumn<QDateTime>("end");
    // 03:00 summer time back to 02:00 at 01:00 UTC.
    const QByteArray berlin("Europe/Berlin");
    const QDateTime berlinChange = utc(2021, 10, 31, 1, 0);
    QTest::newRow("Berlin, winter time's 02:05 to 03:00")
        << berlin << berlinChange << utc(2021, 10, 31, 1, 5) << utc(2021, 10, 31, 2, 0);
    QTest::newRow("Berlin, inside summer time's 02:10 to 02:50")
        << berlin << berlinChange << utc(2021, 10, 31, 0, 10) << utc(2021, 10, 31, 0, 50);
    QTest::newRow("Berlin, summer time's 02:40 to winter time's 02:20")
        << berlin << berlinChange << utc(2021, 10, 31, 0, 40) << utc(2021, 10, 31, 1, 20);
    QTest::newRow("Berlin, 01:30 to winter time's 02:30")
        << berlin << berlinChange << utc(2021, 10, 30, 23, 30) << utc(2021, 10, 31, 1, 30);
    QTest::newRow("Berlin, winter time's 02:20 to 04:00")
        << berlin << berlinChange << utc(2021, 10, 31, 1, 20) << utc(2021, 10, 31, 3, 0);
    // 02:00 back to 01:00 at 22:00 UTC, without a summer-time flag.
    const QByteArray moscow("Europe/Moscow");
    const QDateTime moscowChange = utc(2014, 10, 25, 22, 0);
    QTest::newRow("Moscow, the second 01:05 to 01:55")
        << moscow << moscowChange << utc(2014, 10, 25, 22, 5) << utc(2014, 10, 25, 22, 55);
    QTest::newRow("Moscow, inside the first 01:10 to 01:50")
        << moscow << moscowChange << utc(2014, 10, 25, 21, 10) << utc(2014, 10, 25, 21, 50);
    QTest::newRow("Moscow, the first 01:40 to the second 01:10")
        << moscow << moscowChange << utc(2014, 10, 25, 21, 40) << utc(2014, 10, 25, 22, 10);
    // 02:00 back to 01:30 at 15:00 UTC.
    const QByteArray lordHowe("Australia/Lord_Howe");
    const QDateTime lordHoweChange = utc(2021, 4, 3, 15, 0);
    QTest::newRow("Lord Howe, the second 01:35 to 01:55")
        << lordHowe << lordHoweChange << utc(2021, 4, 3, 15, 5) << utc(2021, 4, 3, 15, 25);
    QTest::newRow("Lord Howe, the first 01:50 to the second 01:40")
        << lordHowe << lordHoweChange << utc(2021, 4, 3, 14, 50) << utc(2021, 4, 3, 15, 10);
}
} // namespace

class TestSecondPassSpans : public QObject
{
    Q_OBJECT

private slots:
    void signalsSpanRemovesTheRowsMarked_data() { markedSpans(); }
    void signalsSpanRemovesTheRowsMarked()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, change);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        Night night(zone, change);
        const QStringList marked = night.between(begin, end);
        QVERIFY(!marked.isEmpty());
        onModal<DataFilterDialog>(removeAll);
        night.mark(begin, end);
        QCOMPARE(night.sensor.settings.dataFilters.size(), 1);
        QCOMPARE(night.removed(), marked);
        QVERIFY(night.saveAndReopen());
        QCOMPARE(night.removed(), marked);
    }

    // The same spans marked on a Visualise graph, kept through the filter's
    // dialog, and the filter read back as a saved project reads it.
    void visualiseSpanRemovesTheRowsMarked_data() { markedSpans(); }
    void visualiseSpanRemovesTheRowsMarked()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, change);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        const LocalZone local(zone);
        QVector<QDateTime> t;
        QVector<double> x, y;
        for (int k = -18; k <= 18; ++k) {
            t << LocalClock::at(change.toMSecsSinceEpoch() + k * 600000LL);
            x << t.first().msecsTo(t.last()) / 1000.0;
            y << k;
        }
        QStringList marked;
        for (const QDateTime& row : t)
            if (row >= begin && row <= end)
                marked << text(row.toMSecsSinceEpoch());
        QVERIFY(!marked.isEmpty());
        // As the graph page makes the filter of a marked span.
        const QPair<QDateTime, QDateTime> span = PlotDateTimeScale::markedSpan(
            t.first(), 0, t.first().msecsTo(begin) / 1000.0 + 0.4, t.first().msecsTo(end) / 1000.0 + 0.6);
        VisualizeGraph graph("g");
        graph.addCurve({"/f.csv", "A"});
        VisualizeDataFilter filter;
        filter.beginDateTime = span.first;
        filter.endDateTime = span.second;
        {
            VisualizeDataFilterDialog dialog(nullptr, &graph, &filter);
            dialog.curveCheckBoxes.at(0)->click();
            dialog.m_buttonBox->button(QDialogButtonBox::Ok)->click();
        }
        const auto removedBy = [&](VisualizeDataFilter* f) {
            QVector<QDateTime> rows = t;
            QVector<double> seconds = x, values = y;
            f->apply(&rows, &seconds, &values, TimeLineClock());
            QStringList gone;
            for (const QDateTime& row : t)
                if (!rows.contains(row))
                    gone << text(row.toMSecsSinceEpoch());
            return gone;
        };
        QCOMPARE(removedBy(&filter), marked);
        VisualizeDataFilter read;
        QVERIFY(readInto(&read, filter.stream()));
        QCOMPARE(removedBy(&read), marked);
    }

    // A filter edited in its dialog and left as it was keeps its span; a
    // time typed into a field of the dialog is read as a reopened project
    // reads a stored one: of a time the clock shows twice, the first.
    void editedSignalsFilterKeepsItsSpan_data() { markedSpans(); }
    void editedSignalsFilterKeepsItsSpan()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, change);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        Night night(zone, change);
        const QStringList marked = night.between(begin, end);
        SignalDataFilters filters(&night.sensor.settings, &night.sensor.data);
        DataFilterChoice choice;
        choice.begin = LocalClock::at(begin.toMSecsSinceEpoch());
        choice.end = LocalClock::at(end.toMSecsSinceEpoch());
        filters.create(choice);
        const std::unique_ptr<DataFilter> copy(filters.dialogCopy(filters.shown().first()));
        {
            DataFilterDialog dialog(nullptr, filters.dialogLabels(), false, filters.displayMultiplier(),
                                    copy.get());
            filters.modify(0, DataFilterChoice::fromDialog(dialog));
        }
        filters.rerun();
        QCOMPARE(night.removed(), marked);
        QVERIFY(night.saveAndReopen());
        QCOMPARE(night.removed(), marked);

        // An end typed a minute earlier than the field showed: the first
        // time the clock shows it. The begin left alone keeps its instant.
        DataFilterDialog dialog(nullptr, filters.dialogLabels(), false, filters.displayMultiplier(),
                                filters.shown().first());
        const QDateTime shown = dialog.m_endDateTimeEdit->dateTime();
        QCOMPARE(shown.time(), LocalClock::at(end.toMSecsSinceEpoch()).time());
        const QTime typed = shown.time().addSecs(-60);
        dialog.m_endDateTimeEdit->setDateTime(QDateTime(shown.date(), typed));
        const qint64 first = TimeLineClock().passes(TimeLineClock::reading(shown.date(), typed)).first;
        QCOMPARE(text(dialog.endDateTime().toMSecsSinceEpoch()), text(first));
        QCOMPARE(dialog.beginDateTime().toMSecsSinceEpoch(), begin.toMSecsSinceEpoch());
    }

    // Every span between two points 5 minutes apart over the four hours
    // around a change (1,176 spans), as a project keeps a filter's span and
    // reads it back: each end the instant marked, none moved to the other
    // time the clock shows.
    void storedSpanIsTheOneMarked_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("change");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << utc(2021, 10, 31, 1, 0);
        QTest::newRow("Moscow, without summer time")
            << QByteArray("Europe/Moscow") << utc(2014, 10, 25, 22, 0);
        QTest::newRow("Lord Howe, 30 minutes") << QByteArray("Australia/Lord_Howe") << utc(2021, 4, 3, 15, 0);
        QTest::newRow("Sydney") << QByteArray("Australia/Sydney") << utc(2021, 4, 3, 16, 0);
    }
    void storedSpanIsTheOneMarked()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, change);
        const LocalZone local(zone);
        const QDateTime origin = LocalClock::at(change.toMSecsSinceEpoch() - 2 * 3600000LL);
        const auto instant = [&origin](int k) { return origin.toMSecsSinceEpoch() + 300000LL * k; };
        int spans = 0;
        QStringList wrong;
        for (int i = 0; i <= 48; ++i) {
            for (int j = i + 1; j <= 48; ++j) {
                ++spans;
                const QPair<QDateTime, QDateTime> span =
                    PlotDateTimeScale::markedSpan(origin, 0, 300.0 * i + 0.4, 300.0 * j + 0.6);
                const QString element =
                    DataFilterRemoveData(span.first, span.second, DataFilterRemoveData::All).stream();
                DataFilterRemoveData read;
                QVERIFY(readInto(&read, element));
                if (read.beginDateTime.toMSecsSinceEpoch() != instant(i) ||
                    read.endDateTime.toMSecsSinceEpoch() != instant(j))
                    wrong << text(instant(i)) + " to " + text(instant(j)) + " UTC: " + element.trimmed();
            }
        }
        QCOMPARE(spans, 1176);
        QVERIFY2(wrong.isEmpty(), qPrintable(QString("%1 of %2 spans wrong, first: %3")
                                                 .arg(wrong.size())
                                                 .arg(spans)
                                                 .arg(wrong.mid(0, 3).join(" | "))));
    }

    // A filter's element as a project written before kept it, its ends as
    // the clock read them: of a time the clock shows twice, the first.
    void olderProjectSpanKeepsItsMeaning_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("change");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QDateTime>("firstRemoved");
        QTest::addColumn<QDateTime>("lastRemoved");
        const auto element = [](const QString& begin, const QString& end) {
            return QString("<DataFilterRemoveData BeginDateTime=\"%1\" EndDateTime=\"%2\" RemoveType=\"0\" "
                           "AboveValue=\"0\" BelowValue=\"0\" FilterOnSymmetric=\"1\"/>\n")
                .arg(begin, end);
        };
        const QDateTime berlin = utc(2021, 10, 31, 1, 0);
        QTest::newRow("Berlin, 02:05 to 03:00")
            << QByteArray("Europe/Berlin") << berlin << element("31/10/2021 02:05:00", "31/10/2021 03:00:00")
            << utc(2021, 10, 31, 0, 10) << utc(2021, 10, 31, 2, 0);
        QTest::newRow("Berlin, 02:10 to 02:50")
            << QByteArray("Europe/Berlin") << berlin << element("31/10/2021 02:10:00", "31/10/2021 02:50:00")
            << utc(2021, 10, 31, 0, 10) << utc(2021, 10, 31, 0, 50);
        QTest::newRow("Moscow, 00:59:59 to 02:00") << QByteArray("Europe/Moscow") << utc(2014, 10, 25, 22, 0)
                                                   << element("26/10/2014 00:59:59", "26/10/2014 02:00:00")
                                                   << utc(2014, 10, 25, 21, 0) << utc(2014, 10, 25, 23, 0);
        QTest::newRow("Moscow, 01:05 to 01:55") << QByteArray("Europe/Moscow") << utc(2014, 10, 25, 22, 0)
                                                << element("26/10/2014 01:05:00", "26/10/2014 01:55:00")
                                                << utc(2014, 10, 25, 21, 10) << utc(2014, 10, 25, 21, 50);
        QTest::newRow("Lord Howe, 01:35 to 01:55")
            << QByteArray("Australia/Lord_Howe") << utc(2021, 4, 3, 15, 0)
            << element("04/04/2021 01:35:00", "04/04/2021 01:55:00") << utc(2021, 4, 3, 14, 40)
            << utc(2021, 4, 3, 14, 50);
    }
    void olderProjectSpanKeepsItsMeaning()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, change);
        QFETCH(QString, element);
        QFETCH(QDateTime, firstRemoved);
        QFETCH(QDateTime, lastRemoved);
        Night night(zone, change);
        auto* filter = new DataFilterRemoveData;
        QVERIFY(readInto(filter, element));
        night.sensor.settings.dataFilters << filter;
        SignalDataFilters(&night.sensor.settings, &night.sensor.data).rerun();
        const QStringList removed = night.between(firstRemoved, lastRemoved);
        QCOMPARE(night.removed(), removed);
        // Written again as it was read: an older version reads the same.
        QCOMPARE(filter->stream(), element);
        QVERIFY(night.saveAndReopen());
        QCOMPARE(night.removed(), removed);
    }
};

CORVANE_TEST_MAIN(TestSecondPassSpans)
#include "tst_secondpassspans.moc"

/*
 * Writes date-time spans, axis limits and days into the program's XML text, reads them back and
 * compares the results as UTC instants. A test first puts a time zone in force, then turns the
 * row's UTC times into stored ones, streams an object, parses the text into a fresh one and
 * compares. One test carries the texts between machines in different zones, and another parses
 * hand-written text to fix how two-digit and four-digit years are read. The date and time formats,
 * the clock for curve series and the series lookup are global state, so they are set before the
 * text is written or parsed and put back afterwards.
 */
#include "DataFilterRemoveData.h"
#include "FileNonQeltSettings.h"
#include "Globals.h"
#include "LocalZone.h"
#include "Periods.h"
#include "SeriesLookup.h"
#include "Settings.h"
#include "StoredDateTime.h"
#include "TestMain.h"
#include "TimeLineClock.h"
#include "VisualizeDataFilter.h"
#include "VisualizeGraph.h"
#include "Xml.h"
#include "ZoneClock.h"

#include <QBuffer>
#include <QScopeGuard>
#include <QTimeZone>

namespace
{
bool parseText(Xml& object, const QString& text)
{
    // The parser reads from a device, so the text goes through a buffer in memory. The data has to
    // be set before the buffer is opened, because QBuffer ignores setData once it is open.
    QBuffer buffer;
    buffer.setData(text.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    return object.parse(&buffer);
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    // Fixed to UTC, so a row's instant does not move with the zone a test puts in force later.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

QString instantText(const QDateTime& dateTime)
{
    // Turning the value to UTC first lets a local date-time and a UTC one of the same instant give
    // the same text. The ISO form stops at whole seconds. An invalid value gets a word of its own,
    // so a failed read shows plainly in the comparison.
    return dateTime.isValid() ? dateTime.toUTC().toString(Qt::ISODate) : QString("invalid");
}

// The value of the attribute `name` in an element's text; null when absent.
QString attributeValue(const QString& text, const QString& name)
{
    // The leading space and the closing =" make the whole name match: asking for BeginDateTime
    // does not stop at BeginDateTimePass or at a longer name that ends the same way. The first
    // match in the text wins, so a caller with several elements cuts the text to the right one
    // beforehand.
    const QString key = ' ' + name + "=\"";
    const int at = text.indexOf(key);
    // The length runs from after the opening quote to before the next one. In the text ' A="xy"'
    // the key starts at 0 and is 4 long, the closing quote is at 6, and 6 - 0 - 4 leaves the two
    // characters of the value.
    return at < 0 ? QString()
                  : text.mid(at + key.size(), text.indexOf('"', at + key.size()) - at - key.size());
}

// The clock the series of every Visualise curve is read on here.
TimeLineClock g_seriesClock;
// Stands in for the data files behind curves. It ignores which curve is asked for and answers with
// the same two points ten minutes apart, so the clock in g_seriesClock holds for each curve. A
// test sets that clock before it installs this function.
bool seriesOnClock(const QStringList&, QVector<QDateTime>* dateTimes, QVector<double>* values,
                   QVector<double>* seconds, TimeLineClock* clock)
{
    *dateTimes = {utc(2021, 6, 1, 0, 0), utc(2021, 6, 1, 0, 10)};
    *values = {1, 2};
    *seconds = {0, 600};
    // The clock may be left out by a caller that wants the points only; the other three pointers
    // must be valid.
    if (clock)
        *clock = g_seriesClock;
    return true;
}

// An instant and the pass the clock shows its reading on.
QString instantAndPass(const QDateTime& dateTime)
{
    // The pass is compared beside the instant because both are to survive the file: in an hour
    // that a clock shows twice, the reading alone fits two instants.
    return instantText(dateTime) + QString(" pass %1").arg(StoredDateTime::pass(dateTime));
}
} // namespace

// Spans the program stores (a remove filter's, a Visualise filter's, a
// period's) come back at the instants they were written for, in every year
// and either pass of the hour a clock shows twice.
class TestStoredSpans : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row, not once per class. That undoes the date format
    // yearsAsTheFormatGivesThem puts in the global, which would otherwise leak into the rows after
    // it.
    void init()
    {
        g_fileDateFormat = ProjectDateFormat;
        g_fileTimeFormat = ProjectTimeFormat;
    }

    void spansComeBackAtTheirInstants_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        // What the file holds for the span: the clock's readings, and where
        // the clock showed one twice, which time round.
        QTest::addColumn<QString>("written");
        // The file holds London's reading, one hour ahead of UTC in summer: 11:00:05 UTC is
        // written as 12:00:05.
        QTest::newRow("London 1960, summer time the toolkit does not know")
            << QByteArray("Europe/London") << utc(1960, 7, 1, 11, 0, 5) << utc(1960, 7, 3, 22, 59, 59)
            << "01/07/1960 12:00:05 - 03/07/1960 23:59:59";
        // New York is four hours behind UTC in summer, so both ends fall on the previous evening's
        // side of midnight: 03:59:59 UTC on 2 July is written as 23:59:59 on 1 July.
        QTest::newRow("New York 1965, summer time")
            << QByteArray("America/New_York") << utc(1965, 6, 30, 4, 0) << utc(1965, 7, 2, 3, 59, 59)
            << "30/06/1965 00:00:00 - 01/07/1965 23:59:59";
        // Written with two digits this year would be 16, which the two-digit format reads as 2016,
        // so the row holds only if all four digits are stored.
        QTest::newRow("1916, a four-digit year of the first half of its century")
            << QByteArray("UTC") << utc(1916, 6, 2, 0, 0) << utc(1916, 6, 2, 23, 50)
            << "02/06/1916 00:00:00 - 02/06/1916 23:50:00";
        // Berlin goes from 03:00 back to 02:00 at 01:00 UTC that day. 00:30 UTC and 01:30 UTC
        // therefore both read 02:30, and only the pass tells that the later one is meant.
        QTest::newRow("Berlin, beginning in the second pass of the repeated hour")
            << QByteArray("Europe/Berlin") << utc(2024, 10, 27, 1, 30) << utc(2024, 10, 28, 22, 59, 59)
            << "27/10/2024 02:30:00 pass 2 - 28/10/2024 23:59:59";
        QTest::newRow("Berlin, ending in the second pass of the repeated hour")
            << QByteArray("Europe/Berlin") << utc(2024, 10, 26, 0, 0) << utc(2024, 10, 27, 1, 50)
            << "26/10/2024 02:00:00 - 27/10/2024 02:50:00 pass 2";
        // 00:10 and 00:50 UTC come before the clock goes back, so they are the first showing of
        // 02:10 and 02:50. The first pass is the default and is not written.
        QTest::newRow("Berlin, within the first pass of the repeated hour")
            << QByteArray("Europe/Berlin") << utc(2024, 10, 27, 0, 10) << utc(2024, 10, 27, 0, 50)
            << "27/10/2024 02:10:00 - 27/10/2024 02:50:00";
        QTest::newRow("London 2021") << QByteArray("Europe/London") << utc(2021, 7, 1, 11, 0)
                                     << utc(2021, 7, 2, 10, 59, 59)
                                     << "01/07/2021 12:00:00 - 02/07/2021 11:59:59";
        QTest::newRow("London 2050, after the toolkit's own local time")
            << QByteArray("Europe/London") << utc(2050, 7, 1, 11, 0) << utc(2050, 7, 2, 10, 59, 59)
            << "01/07/2050 12:00:00 - 02/07/2050 11:59:59";
    }
    void spansComeBackAtTheirInstants()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QString, written);
        // Comes before the first stored date-time, since the readings expected in the text are
        // those of this zone. It stays in force to the end of the function, for the reading back
        // too.
        const LocalZone local(zone);
        // Held as a span the user marks is held.
        const QDateTime storedBegin = Xml::storedDateTime(begin);
        const QDateTime storedEnd = Xml::storedDateTime(end);
        // Built from the row's own UTC values and not from the stored ones, so a shift made by
        // storedDateTime itself would also show.
        const QString expected = instantText(begin) + " - " + instantText(end);
        const auto cameBack = [&](const QDateTime& b, const QDateTime& e) {
            return instantText(b) + " - " + instantText(e);
        };
        // The readings written, and the pass where one is written.
        const auto writtenSpan = [](const QString& text) {
            // Takes the first attribute of that name in the whole text, which is enough here
            // because each object written below holds a single span.
            const auto value = [&](const QString& name) {
                const QString key = ' ' + name + "=\"";
                const int at = text.indexOf(key);
                return at < 0
                           ? QString()
                           : text.mid(at + key.size(), text.indexOf('"', at + key.size()) - at - key.size());
            };
            const auto one = [&](const QString& name) {
                // A reading without a pass attribute gets no suffix, so the rows that mention no
                // pass also check that none is written.
                const QString pass = value(name + "Pass");
                return value(name) + (pass.isEmpty() ? QString() : " pass " + pass);
            };
            return one("BeginDateTime") + " - " + one("EndDateTime");
        };

        DataFilterRemoveData filter(storedBegin, storedEnd, DataFilterRemoveData::All);
        const QString filterText = filter.stream();
        // The text is checked before it is read back. A writer and a reader that were wrong in the
        // same way would cancel out and still return the right instants.
        QCOMPARE(writtenSpan(filterText), written);
        DataFilterRemoveData filterRead;
        QVERIFY(parseText(filterRead, filterText));
        QCOMPARE(cameBack(filterRead.beginDateTime, filterRead.endDateTime), expected);

        VisualizeDataFilter visualise;
        visualise.beginDateTime = storedBegin;
        visualise.endDateTime = storedEnd;
        const QString visualiseText = visualise.stream();
        QCOMPARE(writtenSpan(visualiseText), written);
        VisualizeDataFilter visualiseRead;
        QVERIFY(parseText(visualiseRead, visualiseText));
        QCOMPARE(cameBack(visualiseRead.beginDateTime, visualiseRead.endDateTime), expected);

        Periods periods;
        // Both the written and the read periods get two positions before they hold any period.
        // K-values are counted from 0, so kValue(1) is that of the second position.
        periods.setNumPositions(2);
        Period* period = periods.add(storedBegin, storedEnd);
        period->kValue(1)->type = KValueType::Manual;
        period->kValue(1)->manualValue = 1.25;
        periods.currentIndex = 0;
        const QString periodsText = periods.stream();
        QCOMPARE(writtenSpan(periodsText), written);
        Periods periodsRead;
        periodsRead.setNumPositions(2);
        QVERIFY(parseText(periodsRead, periodsText));
        // QCOMPARE leaves the function when it fails, so a wrong count ends the test before
        // period(0) is used.
        QCOMPARE(periodsRead.periods.size(), 1);
        QCOMPARE(cameBack(periodsRead.period(0)->beginDateTime, periodsRead.period(0)->endDateTime),
                 expected);
        // The period a reloaded record asks for is the one read back.
        QVERIFY(periodsRead.exists(begin, end));
        QCOMPARE(periodsRead.period(0)->kValue(1)->manualValue, 1.25);
    }

    // Every element of a project that stores a date-time or a day, written
    // and read back: each date-time at its instant and on its pass, each day
    // the same day.
    void everyStoredDateTimeComesBack_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("instant");
        // In all three London rows summer time puts the reading at 11:40 for 10:40 UTC. A lost or
        // wrongly assumed offset would move the instant by an hour, in years far before and far
        // after the present.
        QTest::newRow("London 1960, summer time") << QByteArray("Europe/London") << utc(1960, 7, 1, 10, 40);
        QTest::newRow("London 1916, summer time") << QByteArray("Europe/London") << utc(1916, 7, 1, 10, 40);
        QTest::newRow("London 2150, summer time") << QByteArray("Europe/London") << utc(2150, 7, 1, 10, 40);
        // Its hour later is the second pass.
        QTest::newRow("Berlin, first 02:10 of 27 October 2024")
            << QByteArray("Europe/Berlin") << utc(2024, 10, 27, 0, 10);
        // 01:10 UTC is the second 02:10, and its hour later already reads 03:10. The row above
        // covers the harder case, where both ends read 02:10 and differ by the pass alone.
        QTest::newRow("Berlin, second 02:10 of 27 October 2024")
            << QByteArray("Europe/Berlin") << utc(2024, 10, 27, 1, 10);
    }
    void everyStoredDateTimeComesBack()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, instant);
        const LocalZone local(zone);
        const QDateTime at = Xml::storedDateTime(instant);
        const QDateTime later = Xml::storedDateTime(instant.addSecs(3600));
        // The date of the first reading serves as the K-value day, the axis minimum and the
        // logger's day. These are compared as plain dates, with no instant behind them.
        const QDate day = at.date();
        const QString expected = instantAndPass(instant);
        const QString expectedLater = instantAndPass(instant.addSecs(3600));

        // A sensor's settings: its data filters, its period with a K-value
        // day, and a module graph's axis days.
        Settings settings;
        // The sizes are brought in line with the number of positions before a period is added, as
        // kValue(1) below needs a second position.
        settings.numPositions = 2;
        settings.updateSizes();
        settings.dataFilters << new DataFilterRemoveData(at, later, DataFilterRemoveData::All);
        Period* period = settings.periods.add(at, Xml::storedDateTime(instant.addDays(2)));
        // The basis and a window of one day are set before the K-value period is asked for, so
        // that the period found for the day covers just that day. Its begin date can then be
        // compared with the day itself after reading.
        period->kValuesBasedOn = KValuesBasis::MovingWindow;
        period->setKValuesWindowSize(1);
        KValuePeriod* kDay = period->kValuePeriod(day);
        QVERIFY(kDay);
        kDay->kValue(1)->type = KValueType::Manual;
        kDay->kValue(1)->manualValue = 1.5;
        // The limits are set by hand, so autoscaling is off for this axis.
        settings.flowRatePlotProperties.xAxisAutoscale = false;
        settings.flowRatePlotProperties.xAxisMinimum = day;
        settings.flowRatePlotProperties.xAxisMaximum = day.addDays(1);
        Settings settingsRead;
        QVERIFY(parseText(settingsRead, settings.stream()));
        // The counts are checked before the first entry is used, as a failed QCOMPARE returns and
        // at(0) must not reach into an empty list.
        QCOMPARE(settingsRead.dataFilters.size(), 1);
        QCOMPARE(instantAndPass(settingsRead.dataFilters.at(0)->beginDateTime), expected);
        QCOMPARE(instantAndPass(settingsRead.dataFilters.at(0)->endDateTime), expectedLater);
        QCOMPARE(settingsRead.periods.periods.size(), 1);
        Period* periodRead = settingsRead.periods.period(0);
        QCOMPARE(instantAndPass(periodRead->beginDateTime), expected);
        KValuePeriod* kDayRead = periodRead->kValuePeriod(day);
        QVERIFY(kDayRead);
        QCOMPARE(kDayRead->beginDate, day);
        QCOMPARE(kDayRead->kValue(1)->manualValue, 1.5);
        QCOMPARE(settingsRead.flowRatePlotProperties.xAxisMinimum, day);
        QCOMPARE(settingsRead.flowRatePlotProperties.xAxisMaximum, day.addDays(1));

        // A Visualise graph's axis limits and its filter.
        VisualizeGraph graph("g");
        // Unlike the module graph's axis above, this one is limited by date-times and not by days,
        // so its limits have to keep their instant and their pass.
        graph.xAxisAutoScale = false;
        graph.xAxisMinimum = at;
        graph.xAxisMaximum = later;
        // The pointer leads to the filter the graph itself holds, so the times set through it are
        // the ones graph.stream() writes.
        VisualizeDataFilter* filter = graph.addDataFilter();
        filter->beginDateTime = at;
        filter->endDateTime = later;
        VisualizeGraph graphRead("g");
        QVERIFY(parseText(graphRead, graph.stream()));
        QCOMPARE(instantAndPass(graphRead.xAxisMinimum), expected);
        QCOMPARE(instantAndPass(graphRead.xAxisMaximum), expectedLater);
        QCOMPARE(graphRead.dataFilters.size(), 1);
        QCOMPARE(instantAndPass(graphRead.dataFilters.at(0).beginDateTime), expected);
        QCOMPARE(instantAndPass(graphRead.dataFilters.at(0).endDateTime), expectedLater);

        // Another logger's start of decimal times and its day of times only.
        FileNonQeltSettings logger;
        // Takes the later time, so in the first Berlin row it is the logger that has to keep a
        // second pass.
        logger.decimalTimeDateTime = later;
        logger.timeOnlyDate = day;
        FileNonQeltSettings loggerRead;
        QVERIFY(parseText(loggerRead, logger.stream()));
        QCOMPARE(instantAndPass(loggerRead.decimalTimeDateTime), expectedLater);
        QCOMPARE(loggerRead.timeOnlyDate, day);
    }

    // The spans and limits stored for a record stamped with a zone or an
    // offset (a sensor's filter and period, a Visualise graph's limits and
    // filter), written on a Berlin machine, name the same instants on a UTC
    // and a Los Angeles machine: at a time of every year from 1900 to 2200,
    // and where the record's clock shows a reading twice or has an offset
    // with seconds. The file holds the reading the record's graphs show.
    void stampedRecordKeepsItsInstants_data()
    {
        // Either the zone or the offset counts: with a zone named, the offset column is not used.
        QTest::addColumn<QByteArray>("zone"); // of the record's stamps; empty for a fixed offset
        QTest::addColumn<int>("offsetMinutes");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("written");
        QTest::newRow("Casey") << QByteArray("Antarctica/Casey") << 0 << utc(2021, 6, 1, 0, 0)
                               << "01/06/2021 08:00:00 +08:00";
        // The clock goes back at 09:00 UTC that day. 08:30 UTC reads 01:30 at -07:00 and 09:30 UTC
        // reads 01:30 at -08:00, so the offset written beside the reading already says which one
        // is meant.
        QTest::newRow("Los Angeles, the second 01:30 of 7 November 2021")
            << QByteArray("America/Los_Angeles") << 0 << utc(2021, 11, 7, 9, 30)
            << "07/11/2021 01:30:00 -08:00";
        // 12:00:00 plus 1:19:32 gives 13:19:32. An offset cut to whole minutes would bring the
        // time back 32 seconds off.
        QTest::newRow("Amsterdam 1930, an offset with seconds")
            << QByteArray("Europe/Amsterdam") << 0 << utc(1930, 6, 1, 12, 0)
            << "01/06/1930 13:19:32 +01:19:32";
        QTest::newRow("UTC+05:30") << QByteArray() << 330 << utc(2150, 1, 1, 0, 0)
                                   << "01/01/2150 05:30:00 +05:30";
    }
    void stampedRecordKeepsItsInstants()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, offsetMinutes);
        QFETCH(QDateTime, instant);
        // A fixed clock takes its offset in milliseconds: 330 minutes become 19,800,000. The clock
        // is set before the lookup is installed, as seriesOnClock hands out whatever the global
        // holds.
        g_seriesClock =
            zone.isEmpty() ? TimeLineClock::fixed(offsetMinutes * 60000LL) : zoneClock(QTimeZone(zone));
        setSeriesLookup(seriesOnClock);
        // A failed check returns from the middle of this function. The guard removes the lookup on
        // that way out as well, so the tests that follow do not get this record's clock.
        const auto noLookup = qScopeGuard([] { setSeriesLookup(nullptr); });
        // The row's own instant goes in first, and the texts checked against the written column
        // are therefore the first ones. The lists of texts keep this order, so index i means the
        // same instant in all of them.
        QVector<qint64> instants{instant.toMSecsSinceEpoch()};
        // January and July of 301 years add 602 instants, 603 with the row's own, and take in both
        // the winter and the summer offset of zones that change their clocks.
        for (int year = 1900; year <= 2200; ++year)
            for (int month : {1, 7})
                instants << utc(year, month, 15, 12, 0).toMSecsSinceEpoch();

        QStringList settingsTexts, graphTexts;
        {
            // Only the texts leave this block, as a project file would leave the machine. Berlin
            // is no longer in force when the next machine is set up.
            const LocalZone berlin("Europe/Berlin");
            for (qint64 at : instants) {
                const QDateTime begin = Xml::storedDateTime(QDateTime::fromMSecsSinceEpoch(at, Qt::UTC));
                const QDateTime end = begin.addSecs(3600);
                Settings settings;
                settings.numPositions = 1;
                settings.updateSizes();
                settings.periods.setNumPositions(1);
                // The record's clock is given to the periods alone, before the span is added. The
                // remove filter's reading is checked against the same clock further down.
                settings.periods.setClock(g_seriesClock);
                settings.periods.add(begin, end);
                settings.dataFilters << new DataFilterRemoveData(begin, end, DataFilterRemoveData::All);
                settingsTexts << settings.stream();
                VisualizeGraph graph("g");
                // The graph is given no clock directly. Its curve leads it to the series lookup,
                // which answers with the record's clock whatever the names in this list are.
                graph.addCurve({"/stamped.txt", "Value"});
                graph.xAxisAutoScale = false;
                graph.xAxisMinimum = begin;
                graph.xAxisMaximum = end;
                VisualizeDataFilter* filter = graph.addDataFilter();
                filter->beginDateTime = begin;
                filter->endDateTime = end;
                graphTexts << graph.stream();
            }
        }
        // Joins a reading and its offset in the form of the written column, such as 08:00:00 and
        // +08:00.
        const auto stored = [](const QString& text, const QString& name) {
            return attributeValue(text, name) + ' ' + attributeValue(text, name + "Offset");
        };
        const QString& settingsText = settingsTexts.first();
        // The text is cut at the element wanted, since attributeValue returns the first match and
        // several elements carry a BeginDateTime.
        const QString filterElement = settingsText.mid(settingsText.indexOf("<DataFilterRemoveData"));
        // The space after the name keeps the enclosing Periods element from matching.
        const QString periodElement = settingsText.mid(settingsText.indexOf("<Period "));
        const QString& graphText = graphTexts.first();
        const QString graphFilter = graphText.mid(graphText.indexOf("<VisualizeDataFilter "));
        QTEST(stored(filterElement, "BeginDateTime"), "written");
        QTEST(stored(periodElement, "BeginDateTime"), "written");
        QTEST(stored(graphText, "XAxisMinimum"), "written");
        QTEST(stored(graphFilter, "BeginDateTime"), "written");
        // Where an offset is written, a pass would say the same thing twice, so none may appear,
        // not even for the repeated hour of the Los Angeles row.
        QVERIFY(!graphText.contains("Pass="));

        for (const char* machine : {"UTC", "America/Los_Angeles"}) {
            const LocalZone local(machine);
            // Mismatches are gathered and not reported one at a time. With 603 instants and six
            // checks each, the number of wrong ones and the first three say more than the first
            // failure alone.
            QStringList wrong;
            for (int i = 0; i < instants.size(); ++i) {
                // The 3,600,000 milliseconds are the hour by which each end was put after its
                // begin when the texts were written.
                const QString expected =
                    instantText(QDateTime::fromMSecsSinceEpoch(instants[i], Qt::UTC)) + " - " +
                    instantText(QDateTime::fromMSecsSinceEpoch(instants[i] + 3600000, Qt::UTC));
                const auto check = [&](const char* what, const QDateTime& begin, const QDateTime& end) {
                    const QString read = instantText(begin) + " - " + instantText(end);
                    if (read != expected)
                        wrong << QString("%1 %2: %3").arg(what, expected, read);
                };
                Settings settings;
                settings.numPositions = 1;
                settings.updateSizes();
                settings.periods.setNumPositions(1);
                // The positions and the clock are set up before parsing, just as they were on the
                // writing side.
                settings.periods.setClock(g_seriesClock);
                QVERIFY(parseText(settings, settingsTexts[i]));
                QCOMPARE(settings.dataFilters.size(), 1);
                check("filter", settings.dataFilters[0]->beginDateTime, settings.dataFilters[0]->endDateTime);
                const Period* period = settings.periods.period(settings.periods.periods.size() - 1);
                check("period", period->beginDateTime, period->endDateTime);
                VisualizeGraph graph("g");
                QVERIFY(parseText(graph, graphTexts[i]));
                check("limits", graph.xAxisMinimum, graph.xAxisMaximum);
                QCOMPARE(graph.dataFilters.size(), 1);
                check("Visualise filter", graph.dataFilters.at(0).beginDateTime,
                      graph.dataFilters.at(0).endDateTime);
                // Saved again while its data file is missing, the graph
                // keeps the instants its times name.
                setSeriesLookup(nullptr);
                // With the lookup removed, the graph has to keep its times from the text alone,
                // without a clock from its curve. Saving it in this state is what could turn them
                // into plain readings of the machine at hand.
                VisualizeGraph missing("g");
                QVERIFY(parseText(missing, graphTexts[i]));
                const QString savedAgain = missing.stream();
                QVector<QDateTime> readAgain; // as instants: a local date-time follows TZ
                {
                    // A third zone reads the text saved without data. Had the graph been saved
                    // with bare local readings, they would be taken as Tokyo time and come out
                    // hours away from the instants expected.
                    const LocalZone elsewhere("Asia/Tokyo");
                    VisualizeGraph again("g");
                    QVERIFY(parseText(again, savedAgain));
                    QCOMPARE(again.dataFilters.size(), 1);
                    // The order matters: entries 0 and 1 are the axis limits, 2 and 3 the filter's
                    // ends, and the checks below pick them by index.
                    for (const QDateTime& t :
                         {again.xAxisMinimum, again.xAxisMaximum, again.dataFilters.at(0).beginDateTime,
                          again.dataFilters.at(0).endDateTime})
                        readAgain << t.toUTC();
                }
                // Has to be back before the next round, whose first graph is read with its data
                // present.
                setSeriesLookup(seriesOnClock);
                check("limits saved without data", readAgain[0], readAgain[1]);
                check("Visualise filter saved without data", readAgain[2], readAgain[3]);
            }
            QVERIFY2(wrong.isEmpty(),
                     qPrintable(QString::fromLatin1(machine) + ": " + QString::number(wrong.size()) +
                                " wrong, first: " + wrong.mid(0, 3).join(" | ")));
        }
    }

    // A value set from another read at its instant is written with that
    // one's reading. A Visualise filter written by hand holds two readings
    // of one instant of a London machine (01:00 of 28 March 2021, which its
    // clock skips, and the second pass of 02:00, which it shows once): an
    // end set to the begin goes with the reading read first, on every run
    // of the program.
    void valueSetFromTwoReadingsTakesTheFirstRead_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("written");
        // Both rows put BeginDateTime ahead of BeginDateTimeOtherClocks and only swap the
        // readings, so it is the order of reading that decides and not which kind of reading it
        // is.
        QTest::newRow("the skipped reading read first")
            << "BeginDateTime=\"28/03/2021 01:00:00\""
            << "BeginDateTimeOtherClocks=\"28/03/2021 02:00:00\" BeginDateTimeOtherClocksPass=\"2\""
            << "28/03/2021 01:00:00";
        QTest::newRow("the second pass read first")
            << "BeginDateTime=\"28/03/2021 02:00:00\" BeginDateTimePass=\"2\""
            << "BeginDateTimeOtherClocks=\"28/03/2021 01:00:00\""
            << "28/03/2021 02:00:00 pass 2";
    }
    void valueSetFromTwoReadingsTakesTheFirstRead()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const LocalZone london("Europe/London");
        VisualizeDataFilter filter;
        // The end starts out at 04:00, a reading unlike both of the begin's. Finding one of those
        // in the written text shows that it came with the value assigned below.
        QVERIFY(parseText(filter, "<VisualizeDataFilter Type=\"0\" " + first +
                                      " EndDateTime=\"28/03/2021 04:00:00\" " + second +
                                      " CurveIds=\"1\"/>"));
        // London's clock jumps from 01:00 to 02:00 at 01:00 UTC, so both readings name this
        // instant and the check is the same for both rows.
        QCOMPARE(instantText(filter.beginDateTime), QString("2021-03-28T01:00:00Z"));
        filter.endDateTime = filter.beginDateTime;
        const QString text = filter.stream();
        // A null value means the attribute is absent, which is what the skipped reading calls for;
        // the other row needs the pass written again.
        const QString pass = attributeValue(text, "EndDateTimePass");
        QTEST(attributeValue(text, "EndDateTime") + (pass.isNull() ? QString() : " pass " + pass), "written");
    }

    // A project written with a two-digit-year format keeps reading its years
    // as 1950 to 2049; one written with four digits keeps every year.
    void yearsAsTheFormatGivesThem_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("instant");
        QTest::newRow("yy 16") << "dd/MM/yy"
                               << "02/06/16 10:00:00"
                               << "2016-06-02T10:00:00Z";
        // 49 and 50 are the two sides of the turn: 49 is the last year of the window, 2049, and 50
        // its first, 1950.
        QTest::newRow("yy 49") << "dd/MM/yy"
                               << "31/12/49 23:59:59"
                               << "2049-12-31T23:59:59Z";
        QTest::newRow("yy 50") << "dd/MM/yy"
                               << "01/01/50 00:00:00"
                               << "1950-01-01T00:00:00Z";
        QTest::newRow("yyyy 1900") << "dd/MM/yyyy"
                                   << "01/01/1900 00:00:00"
                                   << "1900-01-01T00:00:00Z";
        // 1949 lies just before the two-digit window and 2049 at its end; with four digits neither
        // may be moved by a century.
        QTest::newRow("yyyy 1949") << "dd/MM/yyyy"
                                   << "31/12/1949 23:59:59"
                                   << "1949-12-31T23:59:59Z";
        QTest::newRow("yyyy 2049") << "dd/MM/yyyy"
                                   << "31/12/2049 23:59:59"
                                   << "2049-12-31T23:59:59Z";
        QTest::newRow("yyyy 2200") << "dd/MM/yyyy"
                                   << "31/12/2200 23:59:59"
                                   << "2200-12-31T23:59:59Z";
    }
    void yearsAsTheFormatGivesThem()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QString, text);
        // With UTC in force the reading in the text and the instant expected are the same, so a
        // difference can only come from reading the date.
        const LocalZone local("UTC");
        // The parser goes by this global, so it is set before either text is parsed; init puts the
        // project's format back for the next row.
        g_fileDateFormat = dateFormat;
        DataFilterRemoveData filter;
        QVERIFY(parseText(filter, "<DataFilterRemoveData BeginDateTime=\"" + text + "\" EndDateTime=\"" +
                                      text + "\"/>"));
        QTEST(instantText(filter.beginDateTime), "instant");
        Periods periods;
        periods.setNumPositions(1);
        // The K-value period stores a day without a time. The part before the space is that day in
        // the row's own format, 02/06/16 out of 02/06/16 10:00:00.
        QVERIFY(parseText(periods,
                          "<Periods><Period BeginDateTime=\"" + text + "\" EndDateTime=\"" + text +
                              "\"><KValuePeriod WindowSize=\"1\" BeginDate=\"" +
                              text.left(text.indexOf(' ')) + "\" EndDate=\"" + text.left(text.indexOf(' ')) +
                              "\"><KValue Type=\"2\" ManualValue=\"3\"/></KValuePeriod></Period></Periods>"));
        QTEST(instantText(periods.period(0)->beginDateTime), "instant");
        // The day's K-value is read for the day of the period.
        Period* period = periods.period(0);
        period->setKValuesWindowSize(1);
        // Asks for the day of the begin as it was read. The manual value 3 turns up only if the
        // day and the period's begin were given the same century.
        KValuePeriod* day = period->kValuePeriod(period->beginDateTime.date());
        QVERIFY(day);
        QCOMPARE(day->kValue(0)->manualValue, 3.0);
    }
};

CORVANE_TEST_MAIN(TestStoredSpans)
#include "tst_storedspans.moc"

/*
 * Checks periods, the day entries they build for a window size, and the K-values inside those
 * entries: layout, lookup, size bounds and XML form. The number of positions is usually set first,
 * because it decides how many K-values there are and how long a list may grow.
 * setKValuesWindowSize then selects the list in which kValuePeriod looks up a date, and kValue
 * picks a position in the entry found. Text enters through parseText and leaves through stream(),
 * and the dates in it follow the global file formats, which init resets.
 */
#include "Globals.h"
#include "LocalZone.h"
#include "Periods.h"
#include "TestMain.h"

#include <QBuffer>
#include <QLocale>

namespace
{

// The object may already hold content: several tests read into filled periods to see what is
// replaced and what is kept.
bool parseText(Xml& object, const QString& text)
{
    QBuffer buffer;
    buffer.setData(text.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    return object.parse(&buffer);
}

// Resident memory of the process in MB.
double residentMegabytes()
{
    // This file exists on Linux. Where it cannot be opened the result is 0, so a difference
    // between two calls is 0 as well.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The number follows the six characters of the label and is given in kB: "VmRSS:  20480 kB" is
    // cut to "20480 kB", then to "20480", and gives 20 MB.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// A project's Periods element with `count` periods of 1950 to 2100, each with
// a manual K-value on its last day for the window sizes 1 to `windowSizes`.
QString longPeriods(int count, int windowSizes)
{
    QString text = "<Periods CurrentIndex=\"0\">";
    for (int p = 0; p < count; ++p) {
        // The minute, padded to two digits, makes the spans differ, because adding a span that
        // already exists returns the existing period. It also limits count to 60, as minute 60
        // would be no valid time.
        text += QString("<Period BeginDateTime=\"01/01/1950 00:%1:00\" EndDateTime=\"31/12/2100 00:00:00\" "
                        "KValuesBasedOn=\"1\" KValuesWindowSize=\"1\">")
                    .arg(p, 2, 10, QChar('0'));
        // The entry is dated 01/01/1950, the first day of the period, so it is found even in a
        // list cut down to one day. The value names its window size: 1.5 for size 1, 60.5 for size
        // 60.
        for (int w = 1; w <= windowSizes; ++w)
            text += QString("<KValuePeriod WindowSize=\"%1\" BeginDate=\"01/01/1950\" EndDate=\"01/01/1950\">"
                            "<KValue Type=\"2\" ManualValue=\"%2\"/></KValuePeriod>")
                        .arg(w)
                        .arg(w + 0.5);
        text += "</Period>";
    }
    return text + "</Periods>";
}

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Writes each window as day offsets from the given date, which makes the expected lists readable:
// a window from the first to the third day is "(d0,d2)".
QString windows(const QList<KValuePeriod>& list, const QDate& first)
{
    QStringList parts;
    for (const KValuePeriod& e : list)
        parts << QString("(d%1,d%2)").arg(first.daysTo(e.beginDate)).arg(first.daysTo(e.endDate));
    return parts.join(' ');
}

} // namespace

class TestPeriods : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Needed before each row, since the test of two-digit years replaces both formats and does
        // not put them back.
        g_fileDateFormat = ProjectDateFormat;
        g_fileTimeFormat = ProjectTimeFormat;
    }

    void windowListsTrailTheirDay_data()
    {
        QTest::addColumn<int>("windowSize");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1") << 1 << "(d0,d0) (d1,d1) (d2,d2) (d3,d3) (d4,d4)";
        // A window ends on its own day and reaches back size - 1 days, but not past the first day.
        // For size 3, day 3 begins at 3 - 2 = 1, while day 1 would begin at -1 and is held at 0.
        QTest::newRow("3") << 3 << "(d0,d0) (d0,d1) (d0,d2) (d1,d3) (d2,d4)";
        QTest::newRow("10") << 10 << "(d0,d0) (d0,d1) (d0,d2) (d0,d3) (d0,d4)";
        // Size 0 gives the same spans as size 1, yet the list is stored under 0 and its entries
        // report a window size of 0.
        QTest::newRow("0") << 0 << "(d0,d0) (d1,d1) (d2,d2) (d3,d3) (d4,d4)";
    }
    void windowListsTrailTheirDay()
    {
        QFETCH(int, windowSize);
        QFETCH(QString, expected);
        // From noon on the 27th to 08:00 on the 31st is less than four full days, but it touches
        // five dates and so gives five entries.
        Period p(at(2020, 3, 27, 12), at(2020, 3, 31, 8)); // over the change to summer time
        // Set before the window size so that the entries are built with two positions, which the
        // loop below checks.
        p.setNumPositions(2);
        p.setKValuesWindowSize(windowSize);
        QCOMPARE(windows(p.kValuePeriods.value(windowSize), QDate(2020, 3, 27)), expected);
        for (const KValuePeriod& e : p.kValuePeriods.value(windowSize)) {
            QCOMPARE(e.numPositions(), 2);
            QCOMPARE(e.windowSize, windowSize);
        }
    }

    void dayCountIsInCalendarDays_data()
    {
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("entries");
        QTest::newRow("same date") << at(2020, 6, 1, 1) << at(2020, 6, 1, 23) << 1;
        // Two hours across midnight make two entries, while the 22 hours within one date above
        // make one: dates count, not elapsed time.
        QTest::newRow("23:00 to 01:00") << at(2020, 6, 1, 23) << at(2020, 6, 2, 1) << 2;
        // A reversed span gives an empty list rather than a negative length, and a lookup in it
        // returns null.
        QTest::newRow("end before begin") << at(2020, 6, 3) << at(2020, 6, 1) << 0;
        // Without a valid begin there is still one entry, so an empty list marks a reversed span
        // and not a missing date.
        QTest::newRow("invalid begin") << QDateTime() << at(2020, 6, 1) << 1;
    }
    void dayCountIsInCalendarDays()
    {
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(int, entries);
        Period p(begin, end);
        p.setKValuesWindowSize(1);
        QCOMPARE(p.kValuePeriods.value(1).size(), entries);
        QCOMPARE(p.kValuePeriodStrings().size(), entries);
        if (entries == 0)
            QCOMPARE(p.kValuePeriod(QDate(2020, 6, 2)), nullptr);
    }

    void damagedSpanOfCenturiesStaysBounded()
    {
        Period p(at(1950, 1, 1), at(9999, 12, 31));
        p.setNumPositions(8);
        p.setKValuesWindowSize(1);
        // The bound depends on the positions: 50000 / 8 = 6250 days plus one. With two positions,
        // as in the next test, it is 50000 / 2 + 1 = 25001.
        QCOMPARE(p.kValuePeriods.value(1).size(), 6251);
        // The cut takes days off the end. The first entry has offset 0, so the last of 6251 lies
        // 6250 days after the begin.
        QCOMPARE(p.kValuePeriods.value(1).last().endDate, QDate(1950, 1, 1).addDays(6250));
    }

    // Every day of every window size has its entry, but an entry makes its
    // K-values only when one is asked for, and no object keeps an XML reader
    // between reads: twelve periods of 150 years open in a few megabytes.
    void twelveLongPeriodsOpenInBoundedMemory()
    {
        // Taken before the periods exist. The second reading is made inside the inner scope, while
        // they are still alive, as the memory would otherwise already have been released.
        const double before = residentMegabytes();
        {
            Periods periods;
            periods.setNumPositions(2);
            QVERIFY(parseText(periods, longPeriods(12, 1)));
            QCOMPARE(periods.periods.size(), 12);
            for (Period* p : periods.periods) {
                // The span covers 55152 days, so without the bound the list would be more than
                // twice as long.
                QCOMPARE(p->kValuePeriods.value(1).size(), 25001); // bounded per list
                QCOMPARE(p->kValuePeriod(QDate(1950, 1, 1))->kValue(0)->manualValue, 1.5);
                // The text has one KValue for two positions, so the second one keeps its default
                // type.
                QCOMPARE(p->kValuePeriod(QDate(1950, 1, 1))->kValue(1)->type, int(KValueType::Automatic));
                // Only the first day has been asked for its K-values, so the entry of the second
                // day must still be empty. Looking at the member directly avoids creating them.
                QVERIFY(p->kValuePeriods.value(1).at(1).kValues.isEmpty());
            }
            QVERIFY2(residentMegabytes() - before < 150,
                     qPrintable(QString::number(residentMegabytes() - before)));
        }
    }

    // Thousands of window sizes in a damaged project: the day entries of all
    // periods together stay bounded, and the lists built after the bound
    // was reached hold only their first days.
    void manyWindowSizesStayBounded()
    {
        Periods periods;
        periods.setNumPositions(2);
        // Sixty lists of 25001 entries would make 1500060, so here the bound on the total takes
        // effect; forty full lists already pass a million.
        QVERIFY(parseText(periods, longPeriods(1, 60)));
        Period* p = periods.periods.first();
        qint64 entries = 0;
        for (const QList<KValuePeriod>& list : p->kValuePeriods)
            entries += list.size();
        // The margin of 60 allows one entry for each list, because a list built after the bound
        // was reached still gets its first day.
        QVERIFY(entries <= 1000000 + 60);
        QCOMPARE(p->kValuePeriods.size(), 60);
        QCOMPARE(p->kValuePeriods.value(60).size(), 1);
        // kValuePeriod searches the list of the current window size, which the text left at 1. The
        // value stored for size 60 can be reached only after switching.
        p->setKValuesWindowSize(60);
        QCOMPARE(p->kValuePeriod(QDate(1950, 1, 1))->kValue(0)->manualValue, 60.5);
    }

    void dayLabelsShowTheWindow()
    {
        Period p(at(2020, 6, 1), at(2020, 6, 5));
        p.setKValuesWindowSize(3);
        // The labels use the short date format of the system, so the expected text is built from
        // the same format instead of a fixed one.
        const QString f = QLocale::system().dateFormat(QLocale::ShortFormat);
        const QString d1 = QDate(2020, 6, 2).toString(f), d3 = QDate(2020, 6, 4).toString(f);
        // Index 3 is the fourth day, 4 June. Its window of three days starts on 2 June, and the
        // label shows the day followed by the window in brackets.
        QCOMPARE(p.kValuePeriodStrings().at(3), d3 + " (" + d1 + " - " + d3 + ")");
    }

    void windowSizesKeepTheirKValuesUntilPositionsChange()
    {
        Period p(at(2020, 6, 1), at(2020, 6, 3));
        p.setNumPositions(2);
        p.setKValuesWindowSize(1);
        p.kValuePeriod(QDate(2020, 6, 2))->kValue(1)->manualValue = 3.5;
        // Switching selects another list and leaves the first one alone: 3.5 is not visible under
        // size 2 and is back under size 1.
        p.setKValuesWindowSize(2);
        QCOMPARE(p.kValuePeriod(QDate(2020, 6, 2))->kValue(1)->manualValue, 0.0);
        p.setKValuesWindowSize(1);
        QCOMPARE(p.kValuePeriod(QDate(2020, 6, 2))->kValue(1)->manualValue, 3.5);
        // A change in the number of positions discards what was entered for the days, and the
        // entry then has three K-values at their defaults.
        p.setNumPositions(3);
        QCOMPARE(p.kValuePeriod(QDate(2020, 6, 2))->kValue(1)->manualValue, 0.0);
        QCOMPARE(p.kValuePeriod(QDate(2020, 6, 2))->kValues.size(), 3);
        // With three positions the valid indices are 0 to 2; an index outside them gives null on
        // either side, which callers must expect.
        QCOMPARE(p.kValue(3), nullptr);
        QCOMPARE(p.kValue(-1), nullptr);
    }

    void addRemoveAndCurrent()
    {
        Periods periods;
        periods.setNumPositions(2);
        Period* a = periods.add(at(2020, 1, 1), at(2020, 1, 2));
        // The span identifies a period: adding it again returns the same object and leaves the
        // count at one.
        QCOMPARE(periods.add(at(2020, 1, 1), at(2020, 1, 2)), a);
        QCOMPARE(periods.periods.size(), 1);
        // The first period added becomes current without currentIndex being set.
        QCOMPARE(periods.current(), a);
        QCOMPARE(a->kValues.size(), 2);
        QVERIFY(a->kValuePeriods.contains(1));
        Period* b = periods.add(at(2020, 2, 1), at(2020, 2, 2));
        Period* c = periods.add(at(2020, 3, 1), at(2020, 3, 2));
        periods.currentIndex = 2;
        periods.remove(0); // before the current one: the same period stays current
        QCOMPARE(periods.current(), c);
        // An index past the end is ignored, so both remaining periods stay.
        periods.remove(5);
        QCOMPARE(periods.periods.size(), 2);
        // Here the current period itself goes, and it was the last in the list, so the one before
        // it takes over. Once the list is empty the index is -1 and current() is null.
        periods.remove(1);
        QCOMPARE(periods.current(), b);
        periods.remove(0);
        QCOMPARE(periods.currentIndex, -1);
        QCOMPARE(periods.current(), nullptr);
    }

    void onlyDaysWithAChosenKValueAreWritten()
    {
        Period p(at(2020, 6, 1, 10, 0, 7), at(2020, 6, 3, 23, 0, 0));
        p.setNumPositions(2);
        p.setKValuesWindowSize(1);
        // The days have entries by now, but none with a K-value that differs from automatic, so
        // the text mentions no day.
        QVERIFY(!p.stream().contains("KValuePeriod"));
        p.kValuePeriod(QDate(2020, 6, 2))->kValue(0)->type = KValueType::Manual;
        const QString text = p.stream();
        // The space after the name matters: "<KValue " does not match "<KValuePeriod ", so the two
        // counts stay separate.
        QCOMPARE(text.count("<KValuePeriod "), 1);
        QVERIFY(
            text.contains("<KValuePeriod WindowSize=\"1\" BeginDate=\"02/06/2020\" EndDate=\"02/06/2020\">"));
        QCOMPARE(text.count("<KValue "), 4); // two for the period, the day's whole entry
        QVERIFY(text.startsWith("<Period BeginDateTime=\"01/06/2020 10:00:07\""));
    }

    void periodsRoundTripWithTheirDays()
    {
        Periods source;
        source.setNumPositions(2);
        // The odd seconds show whether the full time is stored, since both ends are compared
        // exactly after reading.
        Period* p = source.add(at(2020, 6, 1, 10, 0, 7), at(2020, 6, 4, 23, 59, 59));
        p->kValue(0)->type = KValueType::Manual;
        p->kValue(0)->manualValue = 1.2345678;
        p->setKValuesWindowSize(3);
        p->kValuePeriod(QDate(2020, 6, 3))->kValue(1)->type = KValueType::FromRegression;
        p->kValuePeriod(QDate(2020, 6, 3))->kValue(1)->regressionLeftMarkerValue = -0.5;
        p->kValuesBasedOn = KValuesBasis::MovingWindow;
        source.currentIndex = 0;
        Periods read;
        // The reader needs the same number of positions beforehand, because KValue children beyond
        // that number are passed over.
        read.setNumPositions(2);
        QVERIFY(parseText(read, source.stream()));
        Period* q = read.current();
        QVERIFY(q);
        QCOMPARE(q->beginDateTime, p->beginDateTime);
        QCOMPARE(q->endDateTime, p->endDateTime);
        QCOMPARE(q->kValuesWindowSize, 3);
        QCOMPARE(q->kValuesBasedOn, 1);
        QCOMPARE(q->kValue(0)->manualValue, 1.23457); // six significant digits
        KValue* day = q->kValuePeriod(QDate(2020, 6, 3))->kValue(1);
        QCOMPARE(day->type, int(KValueType::FromRegression));
        QCOMPARE(day->regressionLeftMarkerValue, -0.5);
        // The right marker was never set, so this is the default for an unbounded range, and it
        // survives being written as text.
        QCOMPARE(day->regressionRightMarkerValue, 1e307);
        // Rounding happens once: 1.2345678 is written as 1.23457, which reads back and is written
        // the same way again.
        QCOMPARE(read.stream(), source.stream());
    }

    void periodReadForAnExistingSpanRefillsIt()
    {
        Periods periods;
        periods.setNumPositions(1);
        // The span equals the one in the text down to the seconds; that match is what makes
        // reading refill this period instead of adding another.
        Period* loaded = periods.add(at(2020, 6, 1, 10, 0, 7), at(2020, 6, 2, 0, 0, 0));
        QVERIFY(parseText(periods,
                          "<Periods CurrentIndex=\"0\"><Period BeginDateTime=\"01/06/2020 10:00:07\" "
                          "EndDateTime=\"02/06/2020 00:00:00\"><KValue Type=\"2\" ManualValue=\"4\"/>"
                          "<KValue Type=\"2\" ManualValue=\"5\"/></Period></Periods>"));
        QCOMPARE(periods.periods.size(), 1);
        // It is the same object as before the read, so a pointer held by a caller still leads to
        // the period that was refilled.
        QCOMPARE(periods.current(), loaded);
        QCOMPARE(loaded->kValue(0)->manualValue, 4.0); // the surplus second KValue is passed over
        QCOMPARE(loaded->kValues.size(), 1);
    }

    void centuryRuleForTwoDigitYears_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("year");
        QTest::newRow("49") << "01/06/49 10:00" << 2049;
        // The limit lies between 49 and 50: 49 belongs to the 2000s and 50 to the 1900s.
        QTest::newRow("50") << "01/06/50 10:00" << 1950;
        QTest::newRow("99") << "01/06/99 10:00" << 1999;
    }
    void centuryRuleForTwoDigitYears()
    {
        QFETCH(QString, text);
        QFETCH(int, year);
        // Replaces the project formats for this row. They must be set before parsing, as the
        // reader takes them from the globals.
        g_fileDateFormat = "dd/MM/yy";
        g_fileTimeFormat = "HH:mm";
        Periods periods;
        QVERIFY(parseText(periods, "<Periods><Period BeginDateTime=\"" + text + "\" EndDateTime=\"" + text +
                                       "\"/></Periods>"));
        QCOMPARE(periods.period(0)->beginDateTime.date().year(), year);
    }

    // A logger whose clock was not put forward writes readings in the hour
    // the local clock skips: a stored reading there is taken at the offset
    // before the change; the readings around the hour keep their own.
    void storedReadingInTheSkippedHour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("instant");
        QTest::newRow("before the hour") << "31/03/2024 01:59:59"
                                         << "2024-03-31T00:59:59Z";
        // Before the change Brussels is one hour ahead of UTC, so 02:30 becomes 01:30Z. That is
        // later than the reading of 03:00 below, which at two hours ahead becomes 01:00Z.
        QTest::newRow("in the hour") << "31/03/2024 02:30:00"
                                     << "2024-03-31T01:30:00Z";
        QTest::newRow("its last second") << "31/03/2024 02:59:59"
                                         << "2024-03-31T01:59:59Z";
        QTest::newRow("after the hour") << "31/03/2024 03:00:00"
                                        << "2024-03-31T01:00:00Z";
    }
    void storedReadingInTheSkippedHour()
    {
        QFETCH(QString, text);
        QFETCH(QString, instant);
        // The expected instants hold under the rules of this zone, so it has to be in place before
        // the text is parsed.
        const LocalZone brussels("Europe/Brussels");
        g_fileDateFormat = ProjectDateFormat;
        g_fileTimeFormat = ProjectTimeFormat;
        Periods periods;
        QVERIFY(parseText(periods, "<Periods><Period BeginDateTime=\"" + text +
                                       "\" EndDateTime=\"01/04/2024 00:00:00\"/></Periods>"));
        QCOMPARE(periods.period(0)->beginDateTime.toUTC().toString(Qt::ISODate), instant);
    }

    void legacySingleDaysFillTheOneDayWindow()
    {
        Periods periods;
        periods.setNumPositions(2);
        Period* p = periods.add(at(2020, 6, 1), at(2020, 6, 3, 12));
        // A size other than 1 shows that legacy days go into the one-day list whatever is
        // selected, and that reading them leaves the selection at 4.
        p->setKValuesWindowSize(4);
        // Two pieces of input have no place here and are passed over without failing the read: the
        // third KValue, as there are two positions, and the day in September, which lies outside
        // the period.
        QVERIFY(parseText(periods,
                          "<SingleDays><SingleDay Date=\"02/06/2020\"><KValue Type=\"2\" ManualValue=\"7\"/>"
                          "<KValue Type=\"1\"/><KValue Type=\"2\"/></SingleDay>"
                          "<SingleDay Date=\"09/09/2020\"><KValue Type=\"2\"/></SingleDay></SingleDays>"));
        QCOMPARE(p->kValuesWindowSize, 4);
        p->setKValuesWindowSize(1);
        KValuePeriod* day = p->kValuePeriod(QDate(2020, 6, 2));
        QCOMPARE(day->kValue(0)->manualValue, 7.0);
        QCOMPARE(day->kValue(1)->type, int(KValueType::FromRegression));
        QVERIFY(p->kValuePeriod(QDate(2020, 6, 1))->isOnlyAutomatic());
    }

    void kValueElement_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("manual");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::newRow("full") << "<KValue Type=\"1\" ManualValue=\"0.5\" RegressionLeftMarkerValue=\"-2\" "
                                 "RegressionRightMarkerValue=\"3\"/>"
                              << 1 << 0.5 << -2.0 << 3.0;
        // Markers missing: the range stays unbounded instead of collapsing at 0.
        QTest::newRow("type only") << "<KValue Type=\"2\"/>" << 2 << 0.0 << -1e307 << 1e307;
        // A marker that is no number becomes 0, while the absent right marker keeps its default of
        // 1e307.
        QTest::newRow("unparsable")
            << "<KValue Type=\"x\" ManualValue=\"y\" RegressionLeftMarkerValue=\"z\"/>" << 0 << 0.0 << 0.0
            << 1e307;
    }
    void kValueElement()
    {
        QFETCH(QString, element);
        QFETCH(int, type);
        QFETCH(double, manual);
        QFETCH(double, left);
        QFETCH(double, right);
        KValue k;
        // The preset 9 must not survive: in the "type only" row ManualValue is absent and the
        // result is 0.
        k.manualValue = 9;
        QVERIFY(parseText(k, element));
        QCOMPARE(k.type, type);
        QCOMPARE(k.manualValue, manual);
        QCOMPARE(k.regressionLeftMarkerValue, left);
        QCOMPARE(k.regressionRightMarkerValue, right);
    }

    void defaultKValueText()
    {
        KValue k;
        QCOMPARE(k.stream(),
                 QString("<KValue Type=\"0\" ManualValue=\"0\" RegressionLeftMarkerValue=\"-1e+307\" "
                         "RegressionRightMarkerValue=\"1e+307\">\n</KValue>\n"));
        k.manualValue = 0.123456789;
        QVERIFY(k.stream().contains("ManualValue=\"0.123457\""));
    }

    void kValueInUseFollowsTheType()
    {
        KValue k;
        // Three different values show which source is used: 1 for automatic, 2 for regression and
        // 3 for the manual one.
        k.automatic.kValueAverage = 1;
        k.regression.kValueAverage = 2;
        k.manualValue = 3;
        QCOMPARE(k.kValueInUse(), 1.0);
        k.type = KValueType::FromRegression;
        QCOMPARE(k.kValueInUse(), 2.0);
        // A type outside the known ones falls back to the manual value.
        k.type = 7;
        QCOMPARE(k.kValueInUse(), 3.0);
    }

    void dayEntries()
    {
        KValuePeriod e(2, QDate(2020, 6, 1), QDate(2020, 6, 2));
        // An entry without any positions counts as automatic too, so such a day is not taken for
        // one with a chosen K-value.
        QVERIFY(e.isOnlyAutomatic());
        e.setNumPositions(3);
        QVERIFY(e.isOnlyAutomatic());
        e.kValue(2)->type = KValueType::Manual;
        QVERIFY(!e.isOnlyAutomatic());
        // A copy owns K-values of its own.
        KValuePeriod copy = e;
        QVERIFY(copy.kValue(2) != e.kValue(2));
        QCOMPARE(copy.kValue(2)->type, int(KValueType::Manual));
        // Fewer KValue children than positions leave the others at their defaults.
        QVERIFY(parseText(e, "<KValuePeriod><KValue Type=\"2\" ManualValue=\"1\"/></KValuePeriod>"));
        QCOMPARE(e.kValue(0)->manualValue, 1.0);
        // The type was set to Manual before the read and still is: reading does not reset
        // positions for which the text has no child.
        QCOMPARE(e.kValue(2)->type, int(KValueType::Manual));
        // With no positions left even index 0 gives null.
        e.setNumPositions(0);
        QCOMPARE(e.kValue(0), nullptr);
    }
};

CORVANE_TEST_MAIN(TestPeriods)
#include "tst_periods.moc"

/*
 * Checks how data filters and TdpDeltaTMax entries are written as XML and read back, working on
 * text in memory. A row gives a filter as a number, which makeFilter turns into an object; the
 * element comes from stream() or from a literal, parseText reads it, and describe flattens the
 * result so that one string comparison covers the members. Dates pass through two global formats,
 * which init has to set before anything is read or written. Written text is compared character by
 * character, while the reading rules cover missing, malformed and legacy input.
 */
#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "Globals.h"
#include "TdpDeltaTMax.h"
#include "TestMain.h"

#include <QBuffer>
#include <memory>

namespace
{

// Wraps the text as UTF-8 in a buffer that lives for this call alone, so the object must have
// finished reading on return. The result of parse() is passed on because a refused element is one
// of the expected outcomes.
bool parseText(Xml& object, const QString& text)
{
    QBuffer buffer;
    buffer.setData(text.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    return object.parse(&buffer);
}

// Gives a date-time in the local zone of the machine, always on 28 March 2021, a day on which many
// zones change to summer time.
QDateTime at(int h, int mi, int s)
{
    return QDateTime(QDate(2021, 3, 28), QTime(h, mi, s));
}

// The rows pass plain numbers, and a number without a case of its own ends up as a linear
// transform. A new filter type therefore needs its case here, or its rows would test the wrong
// class.
std::unique_ptr<DataFilter> makeFilter(int kind)
{
    switch (kind) {
    case DataFilterType::RemoveData:
        return std::make_unique<DataFilterRemoveData>();
    case DataFilterType::TimeInterpolate:
        return std::make_unique<DataFilterTimeInterpolate>();
    case DataFilterType::PositionInterpolate:
        return std::make_unique<DataFilterPositionInterpolate>();
    default:
        return std::make_unique<DataFilterLinearTransform>();
    }
}

// The members of any filter as one text, for comparing a filter with its copy.
QString describe(DataFilter* f)
{
    // An invalid date-time prints as an empty string but keeps its separators. A filter read
    // without dates therefore starts with its type and three spaces, as in "0   1 0 0 1".
    QString text = QString("%1 %2 %3")
                       .arg(f->type)
                       .arg(f->beginDateTime.toString(Qt::ISODate), f->endDateTime.toString(Qt::ISODate));
    if (auto* r = dynamic_cast<DataFilterRemoveData*>(f))
        text += QString(" %1 %2 %3 %4")
                    .arg(r->removeType)
                    .arg(r->aboveValue)
                    .arg(r->belowValue)
                    .arg(r->filterOnSymmetric);
    if (auto* t = dynamic_cast<DataFilterTimeInterpolate*>(f)) {
        text += QString(" %1 %2 %3").arg(t->removeType).arg(t->aboveValue).arg(t->belowValue);
        // The letter p keeps indices apart from the numbers before them: indices 2, 0, 1 give " p2
        // p0 p1", so both a changed order and a lost index show up.
        for (int i : t->positionIndices)
            text += QString(" p%1").arg(i);
    }
    if (auto* p = dynamic_cast<DataFilterPositionInterpolate*>(f))
        text += QString(" %1").arg(p->positionIndex);
    if (auto* l = dynamic_cast<DataFilterLinearTransform*>(f)) {
        text += QString(" %1 %2").arg(l->multiplier).arg(l->offset);
        for (int i : l->positionIndices)
            text += QString(" p%1").arg(i);
    }
    return text;
}

} // namespace

// Qt Test runs the private slots as tests, feeding a function the rows of the slot with the same
// name plus _data.
class TestDataFilters : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test calls init before each row, so no row depends on formats that another one left
        // in these globals.
        g_fileDateFormat = ProjectDateFormat;
        g_fileTimeFormat = ProjectTimeFormat;
    }

    void elementText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        // AboveValue is not set by the test and shows that defaults are written too. BelowValue
        // shows the rounding to six significant digits: -0.1234567 becomes -0.123457.
        QTest::newRow("remove")
            << 0
            << "<DataFilterRemoveData BeginDateTime=\"28/03/2021 01:59:58\" EndDateTime=\"28/03/2021 "
               "03:00:01\" RemoveType=\"2\" AboveValue=\"0\" BelowValue=\"-0.123457\" "
               "FilterOnSymmetric=\"0\"/>\n";
        // The indices keep the order 3, 0 in which they were set, and a million is written with an
        // exponent.
        QTest::newRow("time") << 1
                              << "<DataFilterTimeInterpolate BeginDateTime=\"28/03/2021 01:59:58\" "
                                 "EndDateTime=\"28/03/2021 03:00:01\" RemoveType=\"1\" AboveValue=\"1e+06\" "
                                 "BelowValue=\"0\">\n  <PositionIndex Index=\"3\"/>\n  <PositionIndex "
                                 "Index=\"0\"/>\n</DataFilterTimeInterpolate>\n";
        QTest::newRow("position") << 2
                                  << "<DataFilterPositionInterpolate BeginDateTime=\"28/03/2021 01:59:58\" "
                                     "EndDateTime=\"28/03/2021 03:00:01\" PositionIndex=\"4\"/>\n";
        // An empty position list still gives a separate closing tag, unlike the two filter
        // elements above that close themselves.
        QTest::newRow("linear without positions")
            << 3
            << "<DataFilterLinearTransform BeginDateTime=\"28/03/2021 01:59:58\" EndDateTime=\"28/03/2021 "
               "03:00:01\" "
               "Multiplier=\"2.5\" Offset=\"-0.001\">\n</DataFilterLinearTransform>\n";
    }
    void elementText()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        std::unique_ptr<DataFilter> f = makeFilter(kind);
        // Ties the row number, the factory and the type the object reports together; if they
        // disagreed, the casts below would fill in the wrong members.
        QCOMPARE(f->type, kind);
        // Where the clock jumps from 02:00 to 03:00 on this day, the two times are three seconds
        // apart and neither falls in the skipped hour.
        f->beginDateTime = at(1, 59, 58);
        f->endDateTime = at(3, 0, 1); // the next hour of the day summer time starts
        if (auto* r = dynamic_cast<DataFilterRemoveData*>(f.get())) {
            r->removeType = DataFilterRemoveData::RemoveType::BelowOrEqual;
            r->belowValue = -0.1234567;
            r->filterOnSymmetric = false;
        } else if (auto* t = dynamic_cast<DataFilterTimeInterpolate*>(f.get())) {
            t->removeType = DataFilterTimeInterpolate::RemoveType::AboveOrEqual;
            t->aboveValue = 1e6;
            t->setPositionIndices({3, 0});
        } else if (auto* p = dynamic_cast<DataFilterPositionInterpolate*>(f.get())) {
            p->positionIndex = 4;
        } else if (auto* l = dynamic_cast<DataFilterLinearTransform*>(f.get())) {
            l->multiplier = 2.5;
            l->offset = -0.001;
        }
        const QString text = f->stream();
        QCOMPARE(text, expected);
        // Reading goes into a new object, so a value that differs from the default can only have
        // come from the text.
        std::unique_ptr<DataFilter> read = makeFilter(kind);
        QVERIFY(parseText(*read, text));
        // The text carries the rounded threshold, so the source has to be described with -0.123457
        // as well for the two to match.
        QCOMPARE(describe(read.get()), describe(f.get()).replace("-0.1234567", "-0.123457"));
    }

    void readingRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("expected");
        // Both strings stand for the same span: the first as stored in the file, the second as
        // describe prints it.
        const QString span = " BeginDateTime=\"28/03/2021 01:00:00\" EndDateTime=\"28/03/2021 04:00:30\"";
        const QString spanText = "2021-03-28T01:00:00 2021-03-28T04:00:30";
        QTest::newRow("remove with span only keeps defaults") << 0 << "<DataFilterRemoveData" + span + "/>"
                                                              << "0 " + spanText + " 0 0 0 1";
        // A threshold that is no number reads as 0 without the element being refused, and
        // RemoveType beside it is still taken over.
        QTest::newRow("remove unparsable threshold")
            << 0 << "<DataFilterRemoveData AboveValue=\"abc\" RemoveType=\"1\"/>"
            << "0   1 0 0 1";
        // The default is 1, as the row with only a span shows, so the 0 here must come from the
        // attribute.
        QTest::newRow("remove any non-zero is true") << 0 << "<DataFilterRemoveData FilterOnSymmetric=\"0\"/>"
                                                     << "0   0 0 0 0";
        QTest::newRow("legacy remove reads only the span")
            << 0 << "<BadDataRemove" + span + " RemoveType=\"2\"/>"
            << "0 " + spanText + " 0 0 0 1";
        // An entry without an Index attribute counts as position 0 and keeps its place between 2
        // and 1.
        QTest::newRow("time positions in document order")
            << 1
            << "<DataFilterTimeInterpolate><PositionIndex Index=\"2\"/><PositionIndex/><PositionIndex "
               "Index=\"1\"/>"
               "</DataFilterTimeInterpolate>"
            << "1   0 0 0 p2 p0 p1";
        // Of the legacy element the span and the positions are read, while RemoveType 2 is passed
        // over and stays 0.
        QTest::newRow("legacy time interpolation")
            << 1
            << "<BadDataInterpolate" + span +
                   " RemoveType=\"2\"><PositionIndex Index=\"1\"/></BadDataInterpolate>"
            << "1 " + spanText + " 0 0 0 p1";
        QTest::newRow("position read always") << 2 << "<DataFilterPositionInterpolate/>"
                                              << "2   0";
        // The same legacy element name serves two filters: the object that reads it decides
        // whether the child elements or the PositionIndex attribute count.
        QTest::newRow("legacy position interpolation")
            << 2 << "<BadDataInterpolate" + span + " PositionIndex=\"3\"/>"
            << "2 " + spanText + " 3";
        // A missing multiplier keeps the identity rather than zeroing the span.
        QTest::newRow("linear without multiplier") << 3 << "<DataFilterLinearTransform Offset=\"2\"/>"
                                                   << "3   1 2";
        // Unparsable differs from missing: "x" gives 0, whereas an absent multiplier stays at 1.
        QTest::newRow("linear unparsable multiplier") << 3 << "<DataFilterLinearTransform Multiplier=\"x\"/>"
                                                      << "3   0 0";
        // A date without its time is no stored date-time: refused.
        QTest::newRow("unparsable date") << 3 << "<DataFilterLinearTransform BeginDateTime=\"28/03/2021\"/>"
                                         << "refused";
    }
    void readingRules()
    {
        QFETCH(int, kind);
        QFETCH(QString, element);
        QFETCH(QString, expected);
        std::unique_ptr<DataFilter> f = makeFilter(kind);
        // The word "refused" stands for a failed parse. The members are not compared in that case,
        // as nothing is expected of them.
        QCOMPARE(parseText(*f, element), expected != "refused");
        if (expected != "refused")
            QCOMPARE(describe(f.get()), expected);
    }

    void spanKeepsItsSecondsUnderAnyLocale()
    {
        // Writes under German conventions and reads under C ones, so the text must not depend on
        // the default locale. That default is process-wide and stays at C for the functions that
        // run afterwards.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        DataFilterRemoveData f(at(10, 15, 30), at(23, 59, 59), DataFilterRemoveData::All);
        const QString text = f.stream();
        QLocale::setDefault(QLocale::c());
        DataFilterRemoveData read;
        QVERIFY(parseText(read, text));
        QCOMPARE(read.beginDateTime, at(10, 15, 30));
        QCOMPARE(read.endDateTime, at(23, 59, 59));
    }

    void dTmaxEntry_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("expected");
        QTest::newRow("type only") << "<TdpDeltaTMax Type=\"2\"/>"
                                   << "2 0 0";
        QTest::newRow("all")
            << "<TdpDeltaTMax Type=\"1\" DailyMaximumStartHour=\"6.5\" ManualValue=\"12.25\"/>"
            << "1 6.5 12.25";
        QTest::newRow("unparsable") << "<TdpDeltaTMax Type=\"one\" ManualValue=\"-\"/>"
                                    << "0 0 0";
    }
    void dTmaxEntry()
    {
        QFETCH(QString, element);
        QFETCH(QString, expected);
        TdpDeltaTMax entry;
        // The preset values show that reading overwrites: in the "type only" row ManualValue is
        // absent, and the 5 becomes 0 instead of surviving.
        entry.type = 1;
        entry.manualValue = 5;
        QVERIFY(parseText(entry, element));
        QCOMPARE(QString("%1 %2 %3").arg(entry.type).arg(entry.dailyMaximumStartHour).arg(entry.manualValue),
                 expected);
    }

    void dTmaxText()
    {
        TdpDeltaTMax entry;
        entry.type = TdpDeltaTMaxType::Manual;
        entry.dailyMaximumStartHour = 6.5;
        entry.manualValue = 10.1234567;
        // Six significant digits count from the first digit, not from the decimal point, so
        // 10.1234567 keeps four decimals: 10.1235.
        QCOMPARE(entry.stream(), QString("<TdpDeltaTMax Type=\"2\" DailyMaximumStartHour=\"6.5\" "
                                         "ManualValue=\"10.1235\">\n</TdpDeltaTMax>\n"));
        TdpDeltaTMax copy = entry;
        QVERIFY(parseText(copy, "<TdpDeltaTMax Type=\"1\"/>"));
        QCOMPARE(entry.type, 2); // the copy reads with its own reader into its own members
    }
};

CORVANE_TEST_MAIN(TestDataFilters)
#include "tst_datafilters.moc"

// A span marked with the mouse on a time axis, as the project writes it and
// reads it back, never ends before it begins and covers what was marked,
// where the clocks go back too: with a summer-time flag (Berlin, Sydney) and
// without one (Moscow in 2014, Volgograd in 2020), where a local date-time
// read in the repeated hour may stand for either of its two times.
#include "DataFilterRemoveData.h"
#include "LocalZone.h"
#include "PlotDateTimeScale.h"
#include "TestMain.h"

#include <QBuffer>

class TestMarkedSpan : public QObject
{
    Q_OBJECT

private slots:
    // Every span between two of the points 5 minutes apart over the four
    // hours from local midnight of the day the clocks go back (1,176 spans).
    void storedSpanCoversWhatWasMarked_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::newRow("Berlin, 03:00 summer time to 02:00")
            << QByteArray("Europe/Berlin") << QDate(2021, 10, 31);
        QTest::newRow("Moscow, 02:00 to 01:00 without summer time")
            << QByteArray("Europe/Moscow") << QDate(2014, 10, 26);
        QTest::newRow("Volgograd, 02:00 to 01:00 without summer time")
            << QByteArray("Europe/Volgograd") << QDate(2020, 12, 27);
        QTest::newRow("Sydney, 03:00 summer time to 02:00")
            << QByteArray("Australia/Sydney") << QDate(2021, 4, 4);
    }
    void storedSpanCoversWhatWasMarked()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        const LocalZone local(zone);
        const QDateTime origin(day, QTime(0, 0));
        const qint64 midnight = origin.toMSecsSinceEpoch();
        // The day has an hour more than a plain one: the zone is read.
        QCOMPARE(origin.secsTo(QDateTime(day.addDays(1), QTime(0, 0))), 25 * 3600);
        // The instant of point k, and its time of day in UTC.
        const auto instant = [midnight](int k) { return midnight + 300000LL * k; };
        const auto utc = [&](int k) {
            return QDateTime::fromMSecsSinceEpoch(instant(k), Qt::UTC).toString("HH:mm");
        };
        const int points = 4 * 12 + 1;
        int spans = 0;
        QStringList wrong;
        for (int i = 0; i < points; ++i) {
            for (int j = i + 1; j < points; ++j) {
                ++spans;
                const QPair<QDateTime, QDateTime> span =
                    PlotDateTimeScale::markedSpan(origin, 0, 300.0 * i, 300.0 * j);
                // Written as a project keeps a filter's span, and read back.
                const QString text =
                    DataFilterRemoveData(span.first, span.second, DataFilterRemoveData::All).stream();
                QBuffer buffer;
                buffer.setData(text.toUtf8());
                buffer.open(QIODevice::ReadOnly);
                DataFilterRemoveData read;
                QVERIFY(read.parse(&buffer));
                const qint64 begin = read.beginDateTime.toMSecsSinceEpoch();
                const qint64 end = read.endDateTime.toMSecsSinceEpoch();
                if (begin > instant(i) || end < instant(j) || end < begin)
                    wrong << utc(i) + " to " + utc(j) + " UTC: " + text.trimmed();
            }
        }
        QCOMPARE(spans, 1176);
        QVERIFY2(wrong.isEmpty(), qPrintable(QString("%1 of %2 spans wrong, first: %3")
                                                 .arg(wrong.size())
                                                 .arg(spans)
                                                 .arg(wrong.mid(0, 3).join(" | "))));
    }

    // A mark keeps the whole second each end falls in, before 1970 too,
    // where an instant's milliseconds count back from the epoch.
    void endsTakeTheSecondTheyFallIn_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<double>("lower"); // s from 1970-01-01 00:00 UTC
        QTest::addColumn<double>("upper");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::newRow("UTC, from half a second before 1970")
            << QByteArray("UTC") << -0.5 << 30.5 << "31/12/1969 23:59:59"
            << "01/01/1970 00:00:30";
        QTest::newRow("UTC, a day up to half a second before 1970")
            << QByteArray("UTC") << -86400.25 << -0.5 << "30/12/1969 23:59:59"
            << "31/12/1969 23:59:59";
        QTest::newRow("Berlin, from half a second before 1970")
            << QByteArray("Europe/Berlin") << -0.5 << 30.5 << "01/01/1970 00:59:59"
            << "01/01/1970 01:00:30";
        QTest::newRow("UTC, after 1970") << QByteArray("UTC") << 0.5 << 30.5 << "01/01/1970 00:00:00"
                                         << "01/01/1970 00:00:30";
    }
    void endsTakeTheSecondTheyFallIn()
    {
        QFETCH(QByteArray, zone);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        const LocalZone local(zone);
        const QDateTime origin = QDateTime::fromMSecsSinceEpoch(0).toLocalTime();
        const QPair<QDateTime, QDateTime> span = PlotDateTimeScale::markedSpan(origin, 0, lower, upper);
        // As a project keeps a filter's span, read back.
        QBuffer buffer;
        buffer.setData(
            DataFilterRemoveData(span.first, span.second, DataFilterRemoveData::All).stream().toUtf8());
        buffer.open(QIODevice::ReadOnly);
        DataFilterRemoveData read;
        QVERIFY(read.parse(&buffer));
        QCOMPARE(read.beginDateTime.toString("dd/MM/yyyy HH:mm:ss"), begin);
        QCOMPARE(read.endDateTime.toString("dd/MM/yyyy HH:mm:ss"), end);
    }
};

CORVANE_TEST_MAIN(TestMarkedSpan)
#include "tst_markedspan.moc"

#include "TestMain.h"
#include "TimeLineGaps.h"

#include <cmath>

using Doubles = QVector<double>;
using Ints = QVector<int>;

// The time line a curve is drawn on, with the gap points where the daily
// totals' rule finds a gap: the points a curve of each sample's value
// (1, 2, 3, ...) gets, written "x:y", a point without a value "x:-".
class TestTimeLineGaps : public QObject
{
    Q_OBJECT

    static Doubles every(double step, int count, double from = 0.0)
    {
        Doubles seconds;
        for (int i = 0; i < count; ++i)
            seconds.append(from + i * step);
        return seconds;
    }
    static QString drawn(const Doubles& x, const Doubles& y)
    {
        if (x.size() != y.size())
            return QString("%1 x for %2 y").arg(x.size()).arg(y.size());
        QStringList points;
        for (int i = 0; i < x.size(); ++i)
            points << QString::number(x[i]) + ":" + (std::isnan(y[i]) ? QString("-") : QString::number(y[i]));
        return points.join(' ');
    }
    // `count` raw samples a second apart at each measurement.
    static Doubles raw(const Doubles& measurements, const Ints& counts)
    {
        Doubles seconds;
        for (int m = 0; m < measurements.size(); ++m)
            for (int k = 0; k < counts.value(m); ++k)
                seconds.append(measurements[m] + k);
        return seconds;
    }

private slots:
    void measurements_data()
    {
        QTest::addColumn<Doubles>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::addRow("no gap") << every(600, 4) << "0:1 600:2 1200:3 1800:4";
        // Two hours missing: the gap point stands at the last sample before it.
        QTest::addRow("gap") << (every(600, 4) + every(600, 3, 9000))
                             << "0:1 600:2 1200:3 1800:4 1800:- 9000:5 9600:6 10200:7";
        QTest::addRow("gap after the first sample")
            << (Doubles{0} + every(600, 4, 9000)) << "0:1 0:- 9000:2 9600:3 10200:4 10800:5";
        QTest::addRow("gap before the last sample")
            << (every(600, 4) + Doubles{9000}) << "0:1 600:2 1200:3 1800:4 1800:- 9000:5";
        QTest::addRow("two gaps") << (every(600, 3) + every(600, 3, 9000) + every(600, 3, 20000))
                                  << "0:1 600:2 1200:3 1200:- 9000:4 9600:5 10200:6 10200:- 20000:7 "
                                     "20600:8 21200:9";
        // A single missed sample is bridged, as the totals bridge it.
        QTest::addRow("missed sample")
            << Doubles{0, 600, 1200, 2400, 3000, 3600} << "0:1 600:2 1200:3 2400:4 3000:5 3600:6";
        // A logger whose interval changes keeps its line.
        QTest::addRow("longer interval")
            << (every(60, 4) + every(600, 4, 780)) << "0:1 60:2 120:3 180:4 780:5 1380:6 1980:7 2580:8";
        QTest::addRow("time runs back")
            << Doubles{0, 600, 1200, 300, 900, 1500} << "0:1 600:2 1200:3 1200:- 300:4 900:5 1500:6";
        QTest::addRow("one sample") << Doubles{5} << "5:1";
        QTest::addRow("no sample") << Doubles{} << "";
    }
    void measurements()
    {
        QFETCH(Doubles, seconds);
        QFETCH(QString, expected);
        const TimeLineGaps line(seconds);
        QCOMPARE(drawn(line.seconds(), line.values(every(1, seconds.size(), 1))), expected);
    }

    // A series not calculated for these samples is drawn empty, never cut
    // or padded to the time line, with or without a gap in it.
    void seriesOfAnotherLength_data()
    {
        QTest::addColumn<Doubles>("seconds");
        QTest::addColumn<int>("length");
        QTest::addRow("shorter, no gap") << every(600, 4) << 3;
        QTest::addRow("longer, no gap") << every(600, 4) << 5;
        QTest::addRow("shorter, gap") << (every(600, 4) + every(600, 3, 9000)) << 6;
        QTest::addRow("longer, gap") << (every(600, 4) + every(600, 3, 9000)) << 8;
        QTest::addRow("empty, gap") << (every(600, 4) + every(600, 3, 9000)) << 0;
    }
    void seriesOfAnotherLength()
    {
        QFETCH(Doubles, seconds);
        QFETCH(int, length);
        const TimeLineGaps line(seconds);
        QCOMPARE(line.values(every(1, length, 1)), Doubles());
    }

    // Raw temperatures, several samples a second apart per measurement: the
    // line breaks after the last sample of the measurement a gap follows and
    // nowhere else, never inside a measurement nor between measurements that
    // come at their usual interval, however short the samples' own steps.
    void rawTemperatures_data()
    {
        QTest::addColumn<Doubles>("measurements");
        QTest::addColumn<Ints>("counts");
        QTest::addColumn<QString>("expected");
        QTest::addRow("no gap")
            << every(600, 4) << Ints{3, 3, 3, 3}
            << "0:1 1:2 2:3 600:4 601:5 602:6 1200:7 1201:8 1202:9 1800:10 1801:11 1802:12";
        QTest::addRow("gap") << (every(600, 3) + every(600, 2, 9000)) << Ints{2, 2, 2, 2, 2}
                             << "0:1 1:2 600:3 601:4 1200:5 1201:6 1201:- 9000:7 9001:8 9600:9 9601:10";
        QTest::addRow("counts that differ")
            << (every(600, 3) + every(600, 2, 9000)) << Ints{1, 3, 2, 3, 1}
            << "0:1 600:2 601:3 602:4 1200:5 1201:6 1201:- 9000:7 9001:8 9002:9 "
               "9600:10";
        QTest::addRow("measurement without samples before the gap")
            << (every(600, 3) + every(600, 2, 9000)) << Ints{2, 2, 0, 2, 2}
            << "0:1 1:2 600:3 601:4 601:- 9000:5 9001:6 9600:7 9601:8";
        QTest::addRow("gap before the last measurement")
            << (every(600, 4) + Doubles{9000}) << Ints{2, 2, 2, 2, 2}
            << "0:1 1:2 600:3 601:4 1200:5 1201:6 1800:7 1801:8 1801:- 9000:9 9001:10";
        QTest::addRow("last measurement without samples after the gap")
            << (every(600, 4) + Doubles{9000}) << Ints{2, 2, 2, 2, 0}
            << "0:1 1:2 600:3 601:4 1200:5 1201:6 1800:7 1801:8";
    }
    void rawTemperatures()
    {
        QFETCH(Doubles, measurements);
        QFETCH(Ints, counts);
        QFETCH(QString, expected);
        const Doubles seconds = raw(measurements, counts);
        const TimeLineGaps line(seconds, measurements, counts);
        QCOMPARE(drawn(line.seconds(), line.values(every(1, seconds.size(), 1))), expected);
    }
};

CORVANE_TEST_MAIN(TestTimeLineGaps)
#include "tst_timelinegaps.moc"

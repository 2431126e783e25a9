#include "DateTimeFormatReader.h"
#include "ReadingFormat.h"
#include "ReadingPlacement.h"
#include "StoredDateTime.h"
#include "TestMain.h"
#include "TextRules.h"
#include "TimeLineClock.h"
#include "ToolkitFormat.h"

#include <QRandomGenerator>

#include <cmath>

// The compiled date and time reader gives what the toolkit's parser gives
// (through the clock-reading rules of the data files) for every format and
// text: the common forms read directly, the rest handed to the toolkit.
class TestDateTimeFormatReader : public QObject
{
    Q_OBJECT

    // A few of each kind of edge: leap days, days past a month's end, zero
    // fields, two-digit years on both sides of the century rule, the ends of
    // the day, the hours of both clock changes of the test's zone
    // (Europe/Brussels) and noon and midnight on the twelve-hour clock.
    struct Fields {
        int day, month, year, hour, minute, second, msec;
    };
    static QVector<Fields> edges()
    {
        return {
            {29, 2, 2020, 0, 0, 0, 0},      {29, 2, 2021, 1, 2, 3, 4},     {29, 2, 1900, 12, 0, 0, 0},
            {29, 2, 2000, 23, 59, 59, 999}, {31, 4, 2020, 10, 10, 10, 10}, {31, 12, 1999, 24, 0, 0, 0},
            {0, 1, 2020, 1, 1, 1, 1},       {1, 0, 2020, 1, 60, 1, 1},     {1, 13, 2020, 1, 1, 60, 1},
            {32, 1, 2020, 1, 1, 1, 1},      {1, 1, 0, 9, 8, 7, 6},         {1, 1, 1, 9, 8, 7, 6},
            {31, 12, 9999, 23, 59, 59, 0},  {5, 6, 1949, 12, 30, 0, 0},    {5, 6, 1950, 0, 30, 0, 0},
            {5, 6, 2049, 13, 30, 0, 0},     {31, 3, 2024, 2, 30, 0, 0},    {31, 3, 2024, 3, 0, 0, 0},
            {27, 10, 2024, 2, 30, 0, 0},    {27, 10, 2024, 3, 0, 0, 0},    {31, 3, 1924, 2, 30, 0, 0},
            {31, 3, 2124, 2, 30, 0, 0},     {7, 8, 2021, 7, 8, 9, 120},    {10, 11, 2012, 11, 12, 13, 14}};
    }

    // The fields written as the format asks, padded or not (a one-letter
    // field also gets a padded number, a two-letter one also a short one).
    static QString written(const QString& format, const Fields& f, bool otherWidth)
    {
        QString text;
        const auto number = [&](int value, int run) {
            const int width = otherWidth ? (run == 1 ? 2 : 1) : run;
            text += QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
        };
        for (int at = 0; at < format.size();) {
            const QChar c = format.at(at);
            int run = 1;
            while (at + run < format.size() && format.at(at + run) == c)
                ++run;
            switch (c.unicode()) {
            case 'd':
                number(f.day, run);
                break;
            case 'M':
                if (run >= 3)
                    text +=
                        QLocale().monthName(f.month, run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
                else
                    number(f.month, run);
                break;
            case '\'': {
                const int end = format.indexOf(QLatin1Char('\''), at + 1);
                text += format.mid(at + 1, end < 0 ? -1 : end - at - 1);
                run = end < 0 ? format.size() - at : end - at + 1;
                break;
            }
            case 'y':
                text += QStringLiteral("%1").arg(run == 2 ? f.year % 100 : f.year, run, 10, QLatin1Char('0'));
                break;
            case 'H':
                number(f.hour, run);
                break;
            case 'h':
                number(format.contains(QLatin1String("ap"), Qt::CaseInsensitive)
                           ? (f.hour % 12 == 0 && f.hour != 0 ? 12 : f.hour % 12)
                           : f.hour,
                       run);
                break;
            case 'm':
                number(f.minute, run);
                break;
            case 's':
                number(f.second, run);
                break;
            case 'z':
                text += QStringLiteral("%1").arg(f.msec, run, 10, QLatin1Char('0'));
                break;
            case 'A':
            case 'a':
                text += f.hour < 12 ? (c == QLatin1Char('A') ? "AM" : "am")
                                    : (c == QLatin1Char('A') ? "PM" : "pm");
                run = 2;
                break;
            default:
                text += QString(run, c);
            }
            at += run;
        }
        return text;
    }

    // Small changes to a text: a digit, separator or letter replaced, added
    // or dropped.
    static QString mutated(QString text, QRandomGenerator* random)
    {
        static const QString pieces = QStringLiteral("0123456789/:. -apAPmM\t");
        const int at = text.isEmpty() ? 0 : random->bounded(text.size());
        switch (random->bounded(3)) {
        case 0:
            if (!text.isEmpty())
                text[at] = pieces.at(random->bounded(pieces.size()));
            break;
        case 1:
            text.insert(at, pieces.at(random->bounded(pieces.size())));
            break;
        default:
            text.remove(at, 1);
        }
        return text;
    }

    // The text with the C locale's AM and PM in the locale's words, which
    // alone the toolkit reads.
    static QString inLocaleWords(const QString& text)
    {
        return QString(text)
            .replace(QLatin1String("AM"), QLocale().amText(), Qt::CaseInsensitive)
            .replace(QLatin1String("PM"), QLocale().pmText(), Qt::CaseInsensitive);
    }

    // What the toolkit's own parser reads in the text, placed on its clock
    // as a file's first row is: its local parse or, where that rejects a
    // reading in an hour the test's zone skips, its parse in UTC (the test's
    // texts are its own; the program hands no zone section to the toolkit),
    // as the program reads every format without a zone. A stamped
    // text is read as the readers read it (TextRules::stampReading).
    static QDateTime toolkitReading(const QString& text, const QString& format, bool cWords = true)
    {
        bool onLocalClock = false;
        if (ReadingFormat::zoneField(format) != -1)
            return TextRules::stampReading(text, format, &onLocalClock);
        const bool compiled = ReadingFormat(format).isCompiled();
        const auto read = [compiled](const QString& t, const QString& f) {
            const QDateTime shown = QDateTime::fromString(t, f);
            return shown.isValid() || !compiled ? shown : QDateTime::fromString(t + " UTC", f + " t");
        };
        // Its two-digit years as the program reads them.
        const QDateTime shown = toolkitReadingInCentury(text, format, read);
        // The program reads the C locale's AM and PM beside the locale's own.
        if (!shown.isValid() && cWords && format.contains(QLatin1Char('A'), Qt::CaseInsensitive))
            return toolkitReading(inLocaleWords(text), format, false);
        if (!shown.isValid())
            return QDateTime();
        return ReadingPlacement().dateTimeOf(shown.date(), shown.time());
    }

    static void compareClockReading(const QString& format, const QString& text)
    {
        DateTimeFormatReader reader(format);
        qint64 msecs = 0;
        const QDateTime got = reader.clockReading(text, &msecs);
        const QDateTime expected = toolkitReading(text, format);
        QVERIFY2(got == expected && got.isValid() == expected.isValid(),
                 qPrintable(QStringLiteral("\"%1\" in \"%2\": %3, the toolkit %4")
                                .arg(text, format, got.toString(Qt::ISODateWithMs),
                                     expected.toString(Qt::ISODateWithMs))));
        if (expected.isValid()) {
            QCOMPARE(got.offsetFromUtc(), expected.offsetFromUtc());
            QCOMPARE(msecs, expected.toMSecsSinceEpoch());
        }
    }

private slots:
    void clockReadings_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("compiled");
        QTest::newRow("d/M/yyyy h:m:s") << "d/M/yyyy h:m:s" << true;
        QTest::newRow("dd/MM/yyyy hh:mm:ss") << "dd/MM/yyyy hh:mm:ss" << true;
        QTest::newRow("dd.MM.yy HH:mm") << "dd.MM.yy HH:mm" << true;
        QTest::newRow("M/d/yyyy h:mm AP") << "M/d/yyyy h:mm AP" << true;
        QTest::newRow("M/d/yy hh:mm:ssap") << "M/d/yy hh:mm:ssap" << true;
        QTest::newRow("yyyy-MM-dd HH:mm:ss.zzz") << "yyyy-MM-dd HH:mm:ss.zzz" << true;
        QTest::newRow("yyyyMMddHHmmss") << "yyyyMMddHHmmss" << true;
        QTest::newRow("d/M/yyyy") << "d/M/yyyy" << true;
        QTest::newRow("H:m") << "H:m" << true;
        QTest::newRow("yyyy-MM-ddTHH:mm:ss") << "yyyy-MM-ddTHH:mm:ss" << true;
        QTest::newRow("quoted T") << "yyyy-MM-dd'T'HH:mm:ss" << true;
        QTest::newRow("quoted words") << "yyyy-MM-dd 'at' HH:mm:ss" << true;
        QTest::newRow("quote in quotes") << "yyyy-MM-dd 'o''clock' HH" << true;
        QTest::newRow("one-digit fields touching") << "yyyyMdHms" << true;
        QTest::newRow("month names") << "d MMM yyyy HH:mm" << true;
        QTest::newRow("long month names") << "d MMMM yyyy HH:mm" << true;
        QTest::newRow("day names") << "ddd d MMM yyyy HH:mm" << true;
        QTest::newRow("fraction z") << "d/M/yyyy h:m:s.z" << true;
        QTest::newRow("time zone") << "d/M/yyyy h:m:s t" << false;
        QTest::newRow("H with AP") << "d/M/yyyy H:m AP" << true;
        QTest::newRow("field twice") << "d/d/yyyy h:m" << true;
        QTest::newRow("three-digit year") << "d/M/yyy h:m" << true;
    }

    void clockReadings()
    {
        QFETCH(QString, format);
        QFETCH(bool, compiled);
        QCOMPARE(DateTimeFormatReader(format).isCompiled(), compiled);
        QRandomGenerator random(42);
        for (const Fields& f : edges()) {
            for (const bool otherWidth : {false, true}) {
                const QString text = written(format, f, otherWidth);
                compareClockReading(format, text);
                for (int k = 0; k < 40; ++k)
                    compareClockReading(format, mutated(text, &random));
            }
        }
    }

    void texts_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("leading zero in d") << "d/M/yyyy h:m:s"
                                           << "01/02/2020 03:04:05";
        QTest::newRow("one digit in dd") << "dd/MM/yyyy hh:mm:ss"
                                         << "1/02/2020 03:04:05";
        QTest::newRow("three digits in d") << "d/M/yyyy h:m:s"
                                           << "001/2/2020 3:4:5";
        QTest::newRow("five-digit year") << "d/M/yyyy h:m:s"
                                         << "1/2/20200 3:4:5";
        QTest::newRow("negative year") << "d/M/yyyy h:m:s"
                                       << "1/2/-2020 3:4:5";
        QTest::newRow("blank twice") << "d/M/yyyy h:m:s"
                                     << "1/2/2020  3:4:5";
        QTest::newRow("trailing blank") << "d/M/yyyy h:m:s"
                                        << "1/2/2020 3:4:5 ";
        QTest::newRow("seconds missing") << "d/M/yyyy h:m:s"
                                         << "1/2/2020 3:4";
        QTest::newRow("other separator") << "d/M/yyyy h:m:s"
                                         << "1-2-2020 3:4:5";
        QTest::newRow("zero hour AM") << "d/M/yyyy h:m AP"
                                      << "1/2/2020 0:30 AM";
        QTest::newRow("thirteen PM") << "d/M/yyyy h:m AP"
                                     << "1/2/2020 13:30 PM";
        QTest::newRow("lower case pm in AP") << "d/M/yyyy h:m AP"
                                             << "1/2/2020 1:30 pm";
        QTest::newRow("upper case AM in ap") << "d/M/yyyy h:m ap"
                                             << "1/2/2020 12:30 AM";
        QTest::newRow("P alone") << "d/M/yyyy h:m AP"
                                 << "1/2/2020 1:30 P";
        QTest::newRow("Arabic-Indic digit") << "d/M/yyyy h:m:s" << QString::fromUtf8("1/2/2020 \u0663:4:5");
        QTest::newRow("full-width digit") << "d/M/yyyy h:m:s" << QString::fromUtf8("1/2/2020 \uff13:4:5");
        QTest::newRow("empty") << "d/M/yyyy h:m:s" << QString();
        QTest::newRow("time only") << "h:m:s"
                                   << "3:4:5";
        QTest::newRow("two-digit year 49") << "d/M/yy h:m"
                                           << "1/1/49 0:0";
        QTest::newRow("two-digit year 50") << "d/M/yy h:m"
                                           << "1/1/50 0:0";
        QTest::newRow("1600 leap day moved a century") << "d/M/yyyy h:m"
                                                       << "29/2/1600 0:0";
        QTest::newRow("no year: 1900 has no leap day") << "d/M h:m"
                                                       << "29/2 10:00";
    }

    void texts()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        compareClockReading(format, text);
    }

    // Dates alone and times alone read as QDate::fromString (its two-digit
    // years as the program reads them) and QTime::fromString do; a Date reader takes no time field and a Time
    // reader no date field into its compiled form.
    void datesAndTimes()
    {
        QRandomGenerator random(7);
        const QStringList dateFormats = {"d/M/yyyy", "dd.MM.yy", "yyyy-MM-dd", "M/d/yyyy h:m", "d MMM yyyy"};
        const QStringList timeFormats = {"h:m:s", "HH:mm", "hh:mm:ss.zzz", "h:mm AP", "d/M h:m", "h:m:s t"};
        for (const QString& format : dateFormats) {
            const DateTimeFormatReader reader(format, DateTimeFormatReader::Kind::Date);
            QVERIFY(reader.isCompiled());
            for (const Fields& f : edges()) {
                QString text = written(format, f, f.day % 2);
                for (int k = 0; k < 20; ++k, text = mutated(text, &random))
                    QCOMPARE(reader.date(text),
                             toolkitReadingInCentury(text, format, [](const QString& t, const QString& f) {
                                 return QDateTime(QDate::fromString(t, f), QTime(0, 0));
                             }).date());
            }
        }
        for (const QString& format : timeFormats) {
            const DateTimeFormatReader reader(format, DateTimeFormatReader::Kind::Time);
            QVERIFY(reader.isCompiled());
            for (const Fields& f : edges()) {
                QString text = written(format, f, f.minute % 2);
                for (int k = 0; k < 20; ++k, text = mutated(text, &random))
                    QCOMPARE(reader.time(text), QTime::fromString(inLocaleWords(text), format));
            }
        }
    }

    // Readings on one day after another reuse the day's offset; across a
    // clock change they still take each reading's own, and the readings the
    // clock shows twice come back at the instants they were written.
    void readingsAcrossClockChanges()
    {
        DateTimeFormatReader reader(QStringLiteral("d/M/yyyy H:m"));
        const QDateTime start(QDate(2024, 3, 30), QTime(22, 0));
        for (int minutes = 0; minutes < 60 * 24 * 212; minutes += 50) {
            const QDateTime utc = start.toUTC().addSecs(60 * minutes);
            const QString text = utc.toLocalTime().toString(QStringLiteral("d/M/yyyy H:m"));
            qint64 msecs = 0;
            const QDateTime got = reader.clockReading(text, &msecs);
            QCOMPARE(got.toMSecsSinceEpoch(), utc.toMSecsSinceEpoch());
            QCOMPARE(got.toString(QStringLiteral("d/M/yyyy H:m")), text);
            QCOMPARE(msecs, got.toMSecsSinceEpoch());
        }
    }

    // Dates and times read apart (the other-channel layout) give the same
    // readings on the days of the clock changes: the hour that comes twice at
    // its first occurrence, the hour that is skipped at the offset before it.
    void dayAndTimeAcrossClockChanges()
    {
        DateTimeFormatReader reader(QStringLiteral("d/M/yyyy H:m"));
        for (const QDate& day : {QDate(2024, 3, 31), QDate(2024, 10, 27)}) {
            for (int minutes = 0; minutes < 24 * 60; minutes += 10) {
                const QTime time = QTime(0, 0).addSecs(60 * minutes);
                const QString text =
                    day.toString(QStringLiteral("d/M/yyyy ")) + time.toString(QStringLiteral("H:m"));
                qint64 msecs = 0;
                const QDateTime got = reader.clockReading(day, time, &msecs);
                const QDateTime expected = toolkitReading(text, reader.format());
                QCOMPARE(got, expected);
                QCOMPARE(got.offsetFromUtc(), expected.offsetFromUtc());
                QCOMPARE(msecs, expected.toMSecsSinceEpoch());
            }
        }
        QCOMPARE(reader.clockReading(QDate(2024, 10, 27), QTime(2, 30)).offsetFromUtc(), 7200);
        QCOMPARE(reader.clockReading(QDate(2024, 3, 31), QTime(2, 30)),
                 QDateTime(QDate(2024, 3, 31), QTime(3, 30)));
    }
};

CORVANE_TEST_MAIN(TestDateTimeFormatReader)
#include "tst_datetimeformatreader.moc"

#include "FormatWriter.h"
#include "ReadingFormat.h"
#include "TestMain.h"

#include <QRandomGenerator>
#include <QRegularExpression>

// What the program writes in a format a user typed is read back by its own
// reader as the same value: over seeded random formats (every letter, quoted
// text, "''", a quoted "\'", names and AM/PM words in several languages) of
// each kind of reader, and instants from 1900 to 2200, every field a format
// holds reads back as written.
class TestFormatWriter : public QObject
{
    Q_OBJECT

    using Kind = ReadingFormat::Kind;

    // Which fields a format holds, as a reader of its kind reads them.
    struct Held {
        bool year4 = false, year2 = false, month = false, day = false, weekday = false;
        bool hour = false, amPm = false, minute = false, second = false, msec = false;
    };

    struct Generated {
        QString format;
        Held held;
    };

    static Generated randomFormat(QRandomGenerator* random, Kind kind)
    {
        static const QStringList fields = {"d",  "dd",   "ddd", "dddd", "M",  "MM", "MMM", "MMMM",
                                           "yy", "yyyy", "h",   "hh",   "H",  "HH", "m",   "mm",
                                           "s",  "ss",   "z",   "zzz",  "AP", "ap", "A",   "a"};
        static const QStringList literals = {" ",    "/", "-",  ":",          ".",       ",",  "T",
                                             "'at'", "x", "''", "'o''clock'", "'d\\'M'", " - "};
        Generated g;
        QChar last;
        const int parts = 1 + random->bounded(7);
        for (int i = 0; i < parts; ++i) {
            QString field = fields.at(random->bounded(fields.size()));
            // A zone is no field of the program's reader of a date and time
            // (the clock module reads it); a date's or a time's reader reads
            // "t" as text.
            if (kind != Kind::DateTime && random->bounded(8) == 0)
                field = "t";
            // A run of one letter is one field.
            if (field.at(0) == last)
                g.format += literals.at(random->bounded(literals.size()));
            g.format += field;
            last = field.at(0);
            const bool date = QString("dMy").contains(last), time = QString("hHmszaA").contains(last);
            if ((date && kind != Kind::Time) || (time && kind != Kind::Date))
                hold(field, &g.held);
            // A field of one or two digits written against a digit cannot be
            // told from it, by any reader.
            const bool varying = field.size() == 1 && QString("dMhHmsz").contains(last);
            if (varying || random->bounded(10) < 6) {
                g.format += literals.at(random->bounded(literals.size()));
                last = QChar();
            }
        }
        return g;
    }

    static void hold(const QString& field, Held* held)
    {
        switch (field.at(0).unicode()) {
        case 'y':
            (field.size() == 4 ? held->year4 : held->year2) = true;
            break;
        case 'M':
            held->month = true;
            break;
        case 'd':
            (field.size() >= 3 ? held->weekday : held->day) = true;
            break;
        case 'h':
        case 'H':
            held->hour = true;
            break;
        case 'm':
            held->minute = true;
            break;
        case 's':
            held->second = true;
            break;
        case 'z':
            held->msec = true;
            break;
        default:
            held->amPm = true;
        }
    }

    // Whether any reader could give back the date: a reader takes a year it
    // is not shown as 1900 and a two-digit one in one century, so a day name
    // with its day needs the month and the year, a 29 February a year, and
    // a day checked against a two-digit year an instant of the years every
    // reading of two digits agrees on.
    static bool readable(const Held& held)
    {
        return !(held.weekday && held.day && !(held.month && (held.year4 || held.year2)));
    }

    static QDateTime randomInstant(QRandomGenerator* random, const Held& held)
    {
        const bool century = held.year2 && !held.year4 && (held.day || held.weekday) && held.month;
        for (;;) {
            const QDate first = century ? QDate(1950, 1, 1) : QDate(1900, 1, 1);
            const QDate last = century ? QDate(1999, 12, 31) : QDate(2200, 12, 31);
            const QDate date = first.addDays(random->bounded(int(first.daysTo(last)) + 1));
            if (!held.year4 && !held.year2 && held.day && held.month && date.month() == 2 && date.day() == 29)
                continue;
            return QDateTime(date, QTime::fromMSecsSinceStartOfDay(random->bounded(86400000)), Qt::UTC);
        }
    }

    // Where the reading differs from what was written in a field the format
    // holds, which; empty where none does.
    static QString differences(const Held& held, const QDateTime& written, const QDate& date,
                               const QTime& time)
    {
        const QDate d = written.date();
        const QTime t = written.time();
        QStringList wrong;
        const auto check = [&wrong](bool holds, int read, int was, const char* what) {
            if (holds && read != was)
                wrong << QString("%1 %2 for %3").arg(what).arg(read).arg(was);
        };
        check(held.year4, date.year(), d.year(), "year");
        // Which century two digits name is the reader's choice.
        check(held.year2 && !held.year4, date.year() % 100, d.year() % 100, "two-digit year");
        check(held.month, date.month(), d.month(), "month");
        check(held.day, date.day(), d.day(), "day");
        check(held.weekday, date.dayOfWeek(), d.dayOfWeek(), "weekday");
        check(held.hour, time.hour(), t.hour(), "hour");
        check(held.amPm && !held.hour, time.hour() >= 12, t.hour() >= 12, "PM");
        check(held.minute, time.minute(), t.minute(), "minute");
        check(held.second, time.second(), t.second(), "second");
        check(held.msec, time.msec(), t.msec(), "msec");
        return wrong.join(", ");
    }

private slots:
    void readsBackWhatItWrites_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("seed");
        QTest::newRow("C") << QLocale::c() << 8301;
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << 8302;
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << 8303;
        // Digits and AM/PM words of its own.
        QTest::newRow("Persian") << QLocale(QLocale::Persian, QLocale::Iran) << 8304;
    }

    void readsBackWhatItWrites()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, seed);
        QRandomGenerator random(seed);
        const Kind kinds[] = {Kind::DateTime, Kind::Date, Kind::Time};
        QStringList failures;
        int cases = 0;
        while (cases < 1000 && failures.size() < 10) {
            const Kind kind = kinds[random.bounded(3)];
            const Generated g = randomFormat(&random, kind);
            if (!readable(g.held))
                continue;
            const FormatWriter writer(g.format, kind, locale);
            const ReadingFormat reader(g.format, kind, &locale);
            QVERIFY2(writer.isWritable() && reader.isCompiled(), qPrintable(g.format));
            for (int k = 0; k < 4; ++k, ++cases) {
                const QDateTime written = randomInstant(&random, g.held);
                const QString text = writer.text(written.date(), written.time());
                QDate date;
                QTime time;
                const QString why = !reader.readCompiled(text, &date, &time)
                                        ? QString("refused")
                                        : differences(g.held, written, date, time);
                if (!why.isEmpty())
                    failures << QString("%1 as \"%2\" (kind %3) is \"%4\": %5")
                                    .arg(written.toString(Qt::ISODateWithMs), g.format)
                                    .arg(int(kind))
                                    .arg(text, why);
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    }

    // The quoting the reader reads, the letters a reader of one kind takes
    // as text, and a fraction of a second as the reader reads it.
    void writesWhatTheReaderReads_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("quoted backslash and apostrophe")
            << "yyyy-MM-dd 'x\\'d' HH:mm" << int(Kind::Date) << "2021-03-07 x'd HH:mm";
        QTest::newRow("zone of a time read alone") << "HH:mm t" << int(Kind::Time) << "13:04 t";
        QTest::newRow("time letters of a date") << "d/M/yy h AP" << int(Kind::Date) << "7/3/21 h AP";
        QTest::newRow("date letters of a time") << "dd HH:mm:ss" << int(Kind::Time) << "dd 13:04:05";
        QTest::newRow("apostrophe before a year") << "dd MMM ''yy" << int(Kind::DateTime) << "07 Mar '21";
        QTest::newRow("apostrophe in quotes") << "HH 'o''clock'" << int(Kind::DateTime) << "13 o'clock";
        QTest::newRow("hours of AM and PM") << "h:mm ap" << int(Kind::DateTime) << "1:04 pm";
        QTest::newRow("hours of the day") << "h:mm" << int(Kind::DateTime) << "13:04";
        QTest::newRow("fraction of a second") << "s.z" << int(Kind::DateTime) << "5.12";
        QTest::newRow("milliseconds") << "s.zzz" << int(Kind::DateTime) << "5.120";
        QTest::newRow("names") << "dddd d MMMM yyyy" << int(Kind::DateTime) << "Sunday 7 March 2021";
        QTest::newRow("quote never closed") << "HH:mm 'x" << int(Kind::Time) << "";
    }

    void writesWhatTheReaderReads()
    {
        QFETCH(QString, format);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const QDate date(2021, 3, 7);
        const QTime time(13, 4, 5, 120);
        const QString written = FormatWriter::written(format, Kind(kind), date, time);
        QCOMPARE(written, text);
        if (text.isEmpty())
            return;
        QDate readDate;
        QTime readTime;
        QVERIFY(ReadingFormat(format, Kind(kind)).readCompiled(written, &readDate, &readTime));
    }

    // A format without a quoting trick is written as the toolkit writes it,
    // so the texts shown and written before stay the same: the system's
    // short dates of every language (lists of days are shown in them, and
    // typed days read in them), and generated formats in the C locale (one
    // "z" aside, which the toolkit writes as milliseconds). Where a
    // language's short date quotes, the day written reads back.
    void plainFormatsAsTheToolkit()
    {
        const QDate date(2021, 3, 7);
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry)) {
            const QString format = locale.dateFormat(QLocale::ShortFormat);
            const QString written = FormatWriter::written(format, Kind::Date, date, QTime(), locale);
            if (!format.contains('\'')) {
                QCOMPARE(written, locale.toString(date, format));
                continue;
            }
            QDate read;
            QTime time;
            QVERIFY2(ReadingFormat(format, Kind::Date, &locale).readCompiled(written, &read, &time) &&
                         read.day() == 7 && read.month() == 3 && read.year() % 100 == 21,
                     qPrintable(locale.name() + ": " + format + ": " + written));
        }
        QRandomGenerator random(8305);
        for (int f = 0; f < 500; ++f) {
            const QString format = randomFormat(&random, Kind::DateTime).format;
            if (format.contains('\'') || format.contains(QRegularExpression("(^|[^z])z($|[^z])")))
                continue;
            const QDateTime at(QDate(1900, 1, 1).addDays(random.bounded(300 * 365)),
                               QTime::fromMSecsSinceStartOfDay(random.bounded(86400000)), Qt::UTC);
            QCOMPARE(FormatWriter::written(format, Kind::DateTime, at.date(), at.time()),
                     QLocale::c().toString(at, format));
        }
    }
};

CORVANE_TEST_MAIN(TestFormatWriter)
#include "tst_formatwriter.moc"

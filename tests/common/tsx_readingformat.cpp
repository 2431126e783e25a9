#include "ReadingFormat.h"
#include "TestMain.h"
#include "ToolkitFormat.h"

#include <QRandomGenerator>

// The program's reader of date-time texts reads every format of the
// toolkit's format language with the toolkit's meaning. On a UTC clock the
// toolkit's own parser has no skipped hour, so there it is the oracle: over
// seeded random formats and texts, both read the same date and time, or
// both refuse the text. The deliberate differences are few: "''" is an
// apostrophe (as the toolkit writes it; its parser reads nothing), a sign
// before a number is no digit (the toolkit reads "+5" as a day), a
// two-digit year of 00 to 49 is 2000 to 2049 (the toolkit's 1900 to 1949),
// and under a locale other than C the reader reads the C locale's names
// too (the toolkit only the locale's). The test runs under C, German and
// British English, whose names start like each other ("Jan." and "Jan",
// "Sept" and "Sep").
class TestReadingFormat : public QObject
{
    Q_OBJECT

    static QString randomFormat(QRandomGenerator* random)
    {
        static const QStringList fields = {"d",  "dd",   "ddd", "dddd", "M",  "MM", "MMM", "MMMM",
                                           "yy", "yyyy", "h",   "hh",   "H",  "HH", "m",   "mm",
                                           "s",  "ss",   "z",   "zzz",  "AP", "ap", "A",   "a"};
        static const QStringList literals = {" ",    "/", "-",  ":",          ".",       ",",  "T",
                                             "'at'", "x", "''", "'o''clock'", "'d\\'M'", " - "};
        QString format;
        const int parts = 1 + random->bounded(7);
        for (int i = 0; i < parts; ++i) {
            format += fields.at(random->bounded(fields.size()));
            // Fields mostly apart, sometimes touching.
            if (random->bounded(10) < 7)
                format += literals.at(random->bounded(literals.size()));
        }
        return format;
    }

    static QDateTime randomDateTime(QRandomGenerator* random)
    {
        const QDate date = QDate(1900, 1, 1).addDays(random->bounded(200 * 366));
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(random->bounded(86400000)), Qt::UTC);
    }

    static QString mutated(QString text, QRandomGenerator* random)
    {
        static const QString pool = QStringLiteral("0123456789 /:.-+aApPmMtxSsJj'");
        const int at = text.isEmpty() ? 0 : random->bounded(text.size());
        const QChar c = pool.at(random->bounded(pool.size()));
        switch (random->bounded(5)) {
        case 0:
            text.insert(at, c);
            break;
        case 1:
            text.remove(at, 1);
            break;
        case 2:
            if (!text.isEmpty())
                text[at] = c;
            break;
        case 3:
            if (!text.isEmpty())
                text[at] = text.at(at).isUpper() ? text.at(at).toLower() : text.at(at).toUpper();
            break;
        default:
            text.insert(at, text.mid(at, 2));
        }
        return text;
    }

    // The toolkit's reading, in the machine's locale, its two-digit years as
    // the reader reads them.
    static QDateTime toolkitReading(const QString& text, const QString& format)
    {
        return toolkitReadingInCentury(text, format, [](const QString& t, const QString& f) {
            const QDateTime shown = QDateTime::fromString(t, f);
            return QDateTime(shown.date(), shown.time(), Qt::UTC);
        });
    }

    // Both read the text alike; "why" says where they do not.
    static bool alike(const QString& text, const QString& format, QString* why)
    {
        const QDateTime ours = ReadingFormat(format).reading(text);
        QDateTime theirs = toolkitReading(text, format);
        if (ours.isValid() && !theirs.isValid()) // the C locale's names, as the reader reads them too
            theirs = toolkitReadingInCentury(text, format, [](const QString& t, const QString& f) {
                const QDateTime shown = QLocale::c().toDateTime(t, f);
                return QDateTime(shown.date(), shown.time(), Qt::UTC);
            });
        if (ours.isValid() == theirs.isValid() && (!ours.isValid() || ours == theirs))
            return true;
        if (!ours.isValid() && text.contains(QLatin1Char('+')))
            return true; // a sign is no digit
        *why = QStringLiteral("\"%1\" in \"%2\": %3, the toolkit %4")
                   .arg(text, format, ours.toString(Qt::ISODateWithMs), theirs.toString(Qt::ISODateWithMs));
        return false;
    }

private slots:
    void readsAsTheToolkit()
    {
        QRandomGenerator random(20201);
        int read = 0, refused = 0;
        QStringList differences;
        for (int f = 0; f < 1500 && differences.size() < 10; ++f) {
            const QString format = randomFormat(&random);
            for (int k = 0; k < 4; ++k) {
                QString text = randomDateTime(&random).toString(format);
                for (int m = 0; m < 4; ++m, text = mutated(text, &random)) {
                    QString why;
                    if (!alike(text, format, &why))
                        differences << why;
                    (ReadingFormat(format).reading(text).isValid() ? read : refused) += 1;
                }
            }
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
        // The texts try both ways.
        QVERIFY2(read > 3000 && refused > 3000,
                 qPrintable(QString("%1 read, %2 refused").arg(read).arg(refused)));
    }

    // A quote never closed leaves a format the reader cannot read; the
    // toolkit's quoting rules decide which letters are fields.
    void quoting_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reading");
        QTest::newRow("backslash keeps a quote open") << "HH:mm '\\'x.y'"
                                                      << "12:30 'x.y"
                                                      << "1900-01-01T12:30:00.000Z";
        QTest::newRow("two quotes in quoted text") << "HH 'o''clock'"
                                                   << "12 o'clock"
                                                   << "1900-01-01T12:00:00.000Z";
        QTest::newRow("two quotes alone") << "HH''mm"
                                          << "12'30"
                                          << "1900-01-01T12:30:00.000Z";
        QTest::newRow("never closed") << "HH:mm 'x"
                                      << "12:30 x"
                                      << "";
        QTest::newRow("closed by a backslashed quote only") << "HH:mm '\\'"
                                                            << "12:30 '"
                                                            << "";
    }

    void quoting()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(QString, reading);
        QCOMPARE(ReadingFormat::readable(format), !reading.isEmpty());
        QCOMPARE(ReadingFormat(format).reading(text).toString(Qt::ISODateWithMs), reading);
    }
};

CORVANE_TEST_MAIN(TestReadingFormat)
#include "tsx_readingformat.moc"

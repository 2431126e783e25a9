#include "File.h"
#include "ScriptedPrompts.h"
#include "StampColumn.h"
#include "TestMain.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

// Another logger's dates are read as they are written: a two-digit year is
// the year it stands for (00 to 49: 2000 to 2049) before its date is
// checked, a day name matched or a day chosen from one, and a month or day
// name is read whatever other name, of the machine's language or English,
// it starts like. The test runs under C, German, British English, Spanish
// and Catalan; each row is for one of them.
class TestWrittenDates : public QObject
{
    Q_OBJECT

    // The row's stamps, in a file of their own, read as a user sets it up
    // with the row's formats in the row's locale: at the row's instants, in
    // order, an empty one standing for a row refused with a warning. The
    // stamps stand in the first column of a file whose cells a tab
    // separates, or in the `layout` a semicolon separates: "one" column,
    // "two" (the date, a semicolon, the time), or "times" of 1 January 2021.
    static void readsRows(const QString& layout)
    {
        QFETCH(QString, locale);
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QStringList, stamps);
        QFETCH(QStringList, instants);
        // A row without a locale is read under every locale the test runs under.
        if (!locale.isEmpty() && QLocale::system().name() != QLocale(locale).name())
            QSKIP("a row for another locale");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("stamped.txt");
        QVERIFY(writeStampRows(path, stamps, layout.isEmpty() ? '\t' : ';'));
        File file(path);
        readStampsFromFirstColumn(file, dateFormat, timeFormat);
        FileNonQeltSettings& s = file.nonQeltSettings;
        if (!layout.isEmpty()) {
            s.delimiterTab = false;
            s.delimiterSemicolon = true;
            s.columnTitlesFromFile = false;
            s.numHeaderRows = 1;
        }
        if (layout == "two")
            s.dateTimeTimeColumn = 2;
        if (layout == "times") {
            s.timeFormat = NonQeltTimeFormat::TimesOnly;
            s.timeOnlyTimeFormat = timeFormat;
            s.timeOnlyDate = QDate(2021, 1, 1);
        }
        ScriptedPrompts prompts;
        const int refused = instants.count(QString());
        if (refused > 0)
            prompts.expect(Prompts::Kind::Warning, QString());
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QStringList read;
        for (const QDateTime& t : qAsConst(file.dateTimes))
            read << t.toUTC().toString(Qt::ISODate);
        instants.removeAll(QString());
        QCOMPARE(read, instants);
        if (refused > 0) {
            const QString details = prompts.records().first().details;
            QVERIFY2(details.contains("Invalid date and/or time"), qPrintable(details));
            QCOMPARE(details.count("Invalid date and/or time"), refused);
        }
    }

private slots:
    void otherLoggerRows_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QStringList>("stamps");
        // Each stamp's instant, in order; empty for a refused row.
        QTest::addColumn<QStringList>("instants");
        QTest::newRow("a day name of 2021")
            << "C"
            << "dddd d MMMM yy"
            << "HH:mm" << QStringList{"Sunday 28 March 21 12:00", "Monday 29 March 21 12:00"}
            << QStringList{"2021-03-28T12:00:00Z", "2021-03-29T12:00:00Z"};
        QTest::newRow("the day name of 1921")
            << "C"
            << "dddd d MMMM yy"
            << "HH:mm"
            << QStringList{"Sunday 28 March 21 12:00", "Monday 28 March 21 13:00", "Monday 29 March 21 12:00"}
            << QStringList{"2021-03-28T12:00:00Z", "", "2021-03-29T12:00:00Z"};
        QTest::newRow("29 February 2000")
            << "C"
            << "dd/MM/yy"
            << "HH:mm" << QStringList{"28/02/00 12:00", "29/02/00 12:00", "01/03/00 12:00"}
            << QStringList{"2000-02-28T12:00:00Z", "2000-02-29T12:00:00Z", "2000-03-01T12:00:00Z"};
        QTest::newRow("a day chosen from a day name")
            << "C"
            << "ddd MMM yy"
            << "HH:mm" << QStringList{"Mon Jun 20 12:00", "Tue Jun 20 12:00"}
            << QStringList{"2020-06-01T12:00:00Z", "2020-06-02T12:00:00Z"};
        QTest::newRow("the century's edges")
            << "C"
            << "dd/MM/yy"
            << "HH:mm" << QStringList{"01/01/50 12:00", "31/12/99 12:00", "01/01/00 12:00", "31/12/49 12:00"}
            << QStringList{"1950-01-01T12:00:00Z", "1999-12-31T12:00:00Z", "2000-01-01T12:00:00Z",
                           "2049-12-31T12:00:00Z"};
        QTest::newRow("a four-digit year is never moved")
            << "C"
            << "dd/MM/yyyy"
            << "HH:mm" << QStringList{"29/02/1920 12:00", "01/06/1921 12:00"}
            << QStringList{"1920-02-29T12:00:00Z", "1921-06-01T12:00:00Z"};
        // A two-digit year beside a four-digit one must be its last two digits;
        // the four-digit year is the year. "yyy" is a two-digit year and a "y".
        QTest::newRow("two years written")
            << "C"
            << "yyyy-MM-dd (yy)"
            << "HH:mm"
            << QStringList{"1921-06-01 (21) 12:00", "1921-06-02 (20) 12:00", "2021-06-01 (21) 12:00"}
            << QStringList{"1921-06-01T12:00:00Z", "", "2021-06-01T12:00:00Z"};
        QTest::newRow("yyy") << "C"
                             << "dd/MM/yyy"
                             << "HH:mm" << QStringList{"29/02/00y 12:00", "01/06/21y 12:00"}
                             << QStringList{"2000-02-29T12:00:00Z", "2021-06-01T12:00:00Z"};
        QTest::newRow("a two-digit year in a stamp with a zone")
            << "C"
            << "dd.MM.yy"
            << "HH:mm:ss t" << QStringList{"01.06.21 08:00:00 UTC"} << QStringList{"2021-06-01T08:00:00Z"};
        const QStringList englishAfterGerman = {"Jan. 5, 2020 12:00", "Feb. 5, 2020 12:00",
                                                "Apr. 5, 2020 12:00", "Aug. 17, 2021 12:00",
                                                "Nov. 5, 2021 12:00"};
        QTest::newRow("English short months, German machine")
            << "de_DE"
            << "MMM. d, yyyy"
            << "HH:mm" << englishAfterGerman
            << QStringList{"2020-01-05T12:00:00Z", "2020-02-05T12:00:00Z", "2020-04-05T12:00:00Z",
                           "2021-08-17T12:00:00Z", "2021-11-05T12:00:00Z"};
        // Where the German "Jan." fails, the English "Jan" is tried, at
        // each of the two month names: the reader's back-up has room for it.
        QTest::newRow("two English months after German, German machine")
            << "de_DE"
            << "MMM. d, yyyy - MMM. d"
            << "HH:mm" << QStringList{"Jan. 5, 2020 - Jan. 5 12:00"} << QStringList{"2020-01-05T12:00:00Z"};
        QTest::newRow("German short months, German machine")
            << "de_DE"
            << "MMM d, yyyy"
            << "HH:mm" << QStringList{"Jan. 5, 2020 12:00", "Sept. 5, 2020 12:00", "Okt. 5, 2020 12:00"}
            << QStringList{"2020-01-05T12:00:00Z", "2020-09-05T12:00:00Z", "2020-10-05T12:00:00Z"};
        QTest::newRow("English long month before text")
            << "de_DE"
            << "MMMM'yyyy'"
            << "HH:mm" << QStringList{"Januaryyyy 12:00"} << QStringList{"1900-01-01T12:00:00Z"};
        QTest::newRow("British and English September")
            << "en_GB"
            << "d MMM yyyy"
            << "HH:mm" << QStringList{"15 Sept 2021 12:00", "16 Sep 2021 12:00"}
            << QStringList{"2021-09-15T12:00:00Z", "2021-09-16T12:00:00Z"};
    }

    void otherLoggerRows() { readsRows(QString()); }

    // A run of blanks (spaces, tabs and every other space character) is one
    // blank, in the formats, the locale's words and the rows alike, whether
    // the date and the time share a column or not: the Spanish and Catalan
    // AM/PM words ("a.\u00a0m.") are read with the no-break space the locale
    // writes, a plain space and a narrow one alike.
    void blanksAndWordsAsWritten_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QStringList>("stamps");
        // Each stamp's instant, in order; empty for a refused row.
        QTest::addColumn<QStringList>("instants");
        const QString nbsp(QChar(0x00a0));
        const QStringList morningAndEvening = {"2021-01-01T03:04:00Z", "2021-01-01T17:06:00Z"};
        for (const char* locale : {"es_ES", "ca_ES"}) {
            const QString date = QLocale(locale).monthName(1, QLocale::ShortFormat).prepend("1 ") + " 2021";
            // The no-break space the locale's words hold, the plain space
            // editors leave and the narrow one.
            for (const QString& blank : {nbsp, QString(' '), QString(QChar(0x202f))}) {
                const QStringList times = {"3:04 a." + blank + "m.", "5:06 p." + blank + "m."};
                const QString written = QString(", U+%1").arg(blank.at(0).unicode(), 4, 16, QChar('0'));
                QTest::newRow(qPrintable(QString(locale) + ", AM/PM words in one column" + written))
                    << locale << "one"
                    << "d MMM yyyy"
                    << "h:mm ap" << QStringList{date + ' ' + times[0], date + ' ' + times[1]}
                    << morningAndEvening;
                QTest::newRow(qPrintable(QString(locale) + ", AM/PM words in two columns" + written))
                    << locale << "two"
                    << "d MMM yyyy"
                    << "h:mm ap" << QStringList{date + ';' + times[0], date + ';' + times[1]}
                    << morningAndEvening;
                QTest::newRow(qPrintable(QString(locale) + ", AM/PM words alone" + written))
                    << locale << "times" << QString() << "h:mm ap" << times << morningAndEvening;
            }
        }
        QTest::newRow("a no-break space where the format has a blank")
            << "es_ES"
            << "two"
            << "d MMM yyyy"
            << "h:mm ap"
            << QStringList{"1" + nbsp + "ene 2021;3:04 a. m.", "1 ene 2021;5:06 p." + nbsp + "m."}
            << morningAndEvening;
        // A day padded with a blank, as the C library writes dates.
        const QStringList padded = {"Mar  7 2021", "Mar 17 2021", "Mar \t7 2021"};
        const QStringList paddedInstants = {"2021-03-07T13:04:00Z", "2021-03-17T13:04:00Z",
                                            "2021-03-07T13:04:00Z"};
        const auto at1304 = [&padded](const QString& between) {
            QStringList stamps;
            for (const QString& date : padded)
                stamps << date + between + "13:04";
            return stamps;
        };
        for (const QString& dateFormat : {QString("MMM d yyyy"), QString("MMM  d  yyyy")}) {
            QTest::newRow(qPrintable("a padded day in two columns, " + dateFormat))
                << "C"
                << "two" << dateFormat << "HH:mm" << at1304(";") << paddedInstants;
            QTest::newRow(qPrintable("a padded day in one column, " + dateFormat))
                << "C"
                << "one" << dateFormat << "HH:mm" << at1304(" ") << paddedInstants;
        }
        QTest::newRow("blanks between the date and the time in two columns")
            << "C"
            << "two"
            << " MMM d yyyy  "
            << "\tHH:mm" << QStringList{"  Mar 7 2021 ; 13:04"} << QStringList{paddedInstants[0]};
    }

    void blanksAndWordsAsWritten()
    {
        QFETCH(QString, layout);
        readsRows(layout);
    }

    // Every space character is a blank, under every locale: the narrow
    // no-break space that software built on current locale data writes
    // before AM and PM, the no-break space between a date and a time, and
    // the blanks inside the machine's own AM/PM words written as any of them.
    void everySpaceCharacterIsABlank_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QStringList>("instants");
        const QString date = "3/7/2021";
        const QStringList onDate = {"2021-03-07T01:04:05Z", "2021-03-07T13:04:05Z"};
        const QStringList alone = {"2021-01-01T01:04:05Z", "2021-01-01T13:04:05Z"};
        const auto rows = [&](const QString& name, const QString& between, const QString& dateFormat,
                              const QString& timeFormat, const QStringList& times) {
            QTest::newRow(qPrintable(name + ", one column"))
                << QString() << "one" << dateFormat << timeFormat
                << QStringList{date + between + times[0], date + between + times[1]} << onDate;
            QTest::newRow(qPrintable(name + ", two columns"))
                << QString() << "two" << dateFormat << timeFormat
                << QStringList{date + ';' + times[0], date + ';' + times[1]} << onDate;
            QTest::newRow(qPrintable(name + ", times only"))
                << QString() << "times" << QString() << timeFormat << times << alone;
        };
        const QLocale machine;
        const QStringList blanks = {QString(QChar(0x202f)),
                                    QString(QChar(0x00a0)),
                                    QString(QChar(0x2007)),
                                    QString(QChar(0x3000)),
                                    "\t",
                                    QString(QChar(0x2009)) + "\t "};
        for (const QString& blank : blanks) {
            const QString written = QString("U+%1").arg(blank.at(0).unicode(), 4, 16, QChar('0'));
            rows(written + " before AM/PM", " ", "M/d/yyyy", "h:mm:ss AP",
                 {"1:04:05" + blank + "AM", "1:04:05" + blank + "PM"});
            QTest::newRow(qPrintable(written + " between the date and the time"))
                << QString() << "one"
                << "M/d/yyyy"
                << "h:mm:ss AP" << QStringList{date + blank + "1:04:05 AM", date + blank + "1:04:05 PM"}
                << onDate;
            QTest::newRow(qPrintable(written + " before the zone"))
                << QString() << "one"
                << "M/d/yyyy"
                << "h:mm:ss AP t"
                << QStringList{date + " 1:04:05 AM" + blank + "UTC",
                               date + " 1:04:05" + blank + "PM" + blank + "Z"}
                << onDate;
            rows(written + " in the format", " ", "M/d/yyyy", "h:mm:ss" + blank + "AP",
                 {"1:04:05 AM", "1:04:05  PM"});
            QString am = machine.amText(), pm = machine.pmText();
            for (QString* word : {&am, &pm})
                for (QChar& c : *word)
                    if (c.category() == QChar::Separator_Space)
                        c = blank.at(0);
            rows(written + " in the machine's AM/PM words", " ", "M/d/yyyy", "h:mm:ss ap",
                 {"1:04:05 " + am, "1:04:05" + blank + pm});
        }
    }

    void everySpaceCharacterIsABlank()
    {
        QFETCH(QString, layout);
        readsRows(layout);
    }
};

CORVANE_TEST_MAIN(TestWrittenDates)
#include "tsx_writtendates.moc"

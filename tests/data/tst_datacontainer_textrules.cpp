/*
 * Checks the rules that turn the lines of a data file into cells, header markers, dates, times and
 * numbers, and the reader that cuts a file into lines. Qt Test runs a slot once for each row added
 * by its _data partner, and the row's values reach the slot through columns fetched by name.
 * Expected results are either written out in the rows or, in the two tests of agreement with the
 * toolkit, computed by Qt's own parsers from the same text. The slots share no state, so each can
 * run alone.
 */
#include "ReadingFormat.h"
#include "TestMain.h"
#include "TextLineReader.h"
#include "TextRules.h"
#include "ValueFields.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

// Qt Test finds the tests by their being private slots, and pairs a table with its test by the
// _data suffix. Column names and types are matched at run time only, so a renamed or retyped
// column has to change in both methods of the pair.
class TestTextRules : public QObject
{
    Q_OBJECT

private slots:
    void delimiterGuess_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("semicolons") << "date;time;HFD1;HFD2" << true << ";";
        // The dot and the semicolon both occur twice in this line. The semicolon is expected
        // because its second occurrence comes earlier, so the answer depends on the order of the
        // characters and not on the totals alone.
        QTest::newRow("first to exceed wins") << "date.time;a;b.c" << true << ";";
        QTest::newRow("blanks only") << "date time HFD1" << true << "";
        // Tabs and blanks do not qualify as candidates, and neither do letters, so nothing is left
        // to choose and the guess is an empty string.
        QTest::newRow("tabs only") << "Date\tTime\tHFD1" << true << "";
        // The line already contains the comma that the test passes as the delimiter, so no guess
        // is wanted although it also names a date. The last column is a filler in rows where runs
        // is false.
        QTest::newRow("comma keeps") << "date,time;HFD" << false << ",";
        QTest::newRow("any case") << "Date/Time" << true << "/";
        QTest::newRow("degree sign qualifies")
            << QString::fromUtf8("date|time T \u00b0\u00b0\u00b0") << true << QString::fromUtf8("\u00b0");
        // Unicode classes the superscript two as a number and the micro sign in the next row as a
        // letter. The first has to count as a delimiter and the second must not, so a general
        // letter-or-number check would not satisfy both rows.
        QTest::newRow("superscript two qualifies")
            << QString::fromUtf8("date time m\u00b2 m\u00b2") << true << QString::fromUtf8("\u00b2");
        QTest::newRow("micro sign is a letter")
            << QString::fromUtf8("date time \u00b5V\u00b5V") << true << "";
        QTest::newRow("no date") << "time;a;b" << false << ",";
    }

    void delimiterGuess()
    {
        QFETCH(QString, line);
        QFETCH(bool, runs);
        QFETCH(QString, delimiter);
        QCOMPARE(TextRules::wantsDelimiterGuess(line, ","), runs);
        // The guess is compared only where it is wanted; for the other rows its result is left
        // open.
        if (runs)
            QCOMPARE(TextRules::guessDelimiter(line), delimiter);
    }

    void splitTakesTheDelimiterLiterally_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("empty delimiter is one field") << "a,b"
                                                      << "" << QStringList{"a,b"};
        QTest::newRow("backslash") << "a\\b\\"
                                   << "\\" << QStringList{"a", "b", ""};
        QTest::newRow("caret") << "a^b"
                               << "^" << QStringList{"a", "b"};
        QTest::newRow("bracket") << "a]b"
                                 << "]" << QStringList{"a", "b"};
        // As a regular expression the dot would match every character. Taken literally it cuts
        // 1.5;2 once, into 1 and 5;2, and the semicolon stays in its cell.
        QTest::newRow("dot is not any character") << "1.5;2"
                                                  << "." << QStringList{"1", "5;2"};
        QTest::newRow("empty fields kept") << ",,a,"
                                           << "," << QStringList{"", "", "a", ""};
    }

    void splitTakesTheDelimiterLiterally()
    {
        QFETCH(QString, line);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, fields);
        QCOMPARE(TextRules::cells(line, delimiter), fields);
    }

    // The labels column is the line put together again for label searches: cells are joined by the
    // delimiter without their quotes, and a quoted cell after the first is left empty. Quoted text
    // there can therefore not be mistaken for a label.
    void splitHeader_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("labels");
        QTest::newRow("no quotes") << "a,b's,c"
                                   << "," << QStringList{"a", "b's", "c"} << "a,b's,c";
        QTest::newRow("a quoted field holds the delimiter")
            << "Instrument Name:,\"Pine 4, north\""
            << "," << QStringList{"Instrument Name:", "Pine 4, north"} << "Instrument Name:,";
        // Inside double quotes only the doubled double quote shrinks to one; the two apostrophes
        // in O''Brien's stay as they are. The delimiter at the end of the line still yields an
        // empty last cell.
        QTest::newRow("doubled quotes") << "x,\"a \"\"b\"\" O''Brien's\","
                                        << "," << QStringList{"x", "a \"b\" O''Brien's", ""} << "x,,";
        QTest::newRow("a quoted first field counts as a label")
            << "\"Serial Number:\",\"Serial #\""
            << "," << QStringList{"Serial Number:", "Serial #"} << "Serial Number:,";
        // The first cell loses its quotes in the labels too, so a;b;c there would split into three
        // cells although the line has two. The labels text is for searching, not for splitting
        // again.
        QTest::newRow("another delimiter") << "\"a;b\";c"
                                           << ";" << QStringList{"a;b", "c"} << "a;b;c";
        // Here the apostrophe is the enclosing quote, so it is the doubled apostrophe that
        // shrinks: 'c''d' becomes c'd. Being quoted and not first, that cell is empty in the
        // labels.
        QTest::newRow("apostrophes enclose a cell too") << "'a;b';'c''d'"
                                                        << ";" << QStringList{"a;b", "c'd"} << "a;b;";
        QTest::newRow("blanks around a quoted cell") << " \"a;b\" ;\t\"c\"\t"
                                                     << ";" << QStringList{"a;b", "c"} << "a;b;";
        // A quote closes the cell only if the delimiter or the end of the line comes next, with
        // blanks allowed between. The apostrophe before 21 is followed by text, so it belongs to
        // the cell and the one after 10:00 closes it.
        QTest::newRow("a quote the text goes on after is the text's")
            << "'07 Mar '21 10:00';x"
            << ";" << QStringList{"07 Mar '21 10:00", "x"} << "07 Mar '21 10:00;x";
        // Quotes have to enclose the whole cell to be removed. In a"b the quote does not come
        // first, and in "c"d text follows the second one, so both cells keep their quotes, in the
        // labels as well.
        QTest::newRow("quotes inside a field are text")
            << "a\"b,\"c\"d,e"
            << "," << QStringList{"a\"b", "\"c\"d", "e"} << "a\"b,\"c\"d,e";
        // Without a closing quote the opening one is plain text, so the comma after it splits the
        // line as usual instead of the rest being swallowed into one cell.
        QTest::newRow("never closed: as written") << "\"a,b"
                                                  << "," << QStringList{"\"a", "b"} << "\"a,b";
        QTest::newRow("quote as delimiter") << "a\"b"
                                            << "\"" << QStringList{"a", "b"} << "a\"b";
        // An empty delimiter makes the whole line one cell, but the enclosing quotes are still
        // removed.
        QTest::newRow("empty delimiter") << "\"a,b\""
                                         << "" << QStringList{"a,b"} << "a,b";
    }

    void splitHeader()
    {
        QFETCH(QString, line);
        QFETCH(QString, delimiter);
        QString labels;
        // The call has to come before the check of labels, since it fills that string through the
        // pointer.
        QTEST(TextRules::splitHeader(line, delimiter, &labels), "fields");
        QTEST(labels, "labels");
    }

    void markers_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("delimiter");
        // The marker is kept as an int, a type that a test column takes and a failure message
        // prints without further registration.
        QTest::addColumn<int>("marker");
        using M = TextRules::Marker;
        QTest::newRow("date-time") << "date,time,HFD1"
                                   << "," << int(M::DateTime);
        // The search for the date-time marker minds the case, unlike the delimiter guess, which
        // accepts Date/Time.
        QTest::newRow("capital Date is not") << "Date,Time,HFD1"
                                             << "," << int(M::None);
        QTest::newRow("empty delimiter") << "date time HFD1"
                                         << "" << int(M::DateTime);
        // The line carries two markers, and the #WZK one has to win over Serial #. Changing the
        // order of the checks would turn this row into SerialHash.
        QTest::newRow("wzk before serial") << "#WZK_R1-3,Serial #"
                                           << "," << int(M::Wzk);
        QTest::newRow("dyn") << "#DYN"
                             << "," << int(M::Dynagage);
        QTest::newRow("tdp") << "#TDP_R1"
                             << "," << int(M::Tdp);
        QTest::newRow("device serial") << "Device Serial #,1234"
                                       << "," << int(M::SerialHash);
        // Serial # counts only with the delimiter right there in the line; followed by a blank and
        // more text it is no marker.
        QTest::newRow("serial without delimiter") << "Serial # HFD8"
                                                  << "," << int(M::None);
        QTest::newRow("serial number") << "Serial Number:;VQJ5"
                                       << ";" << int(M::SerialNumber);
    }

    void markers()
    {
        QFETCH(QString, line);
        QFETCH(QString, delimiter);
        QFETCH(int, marker);
        QCOMPARE(int(TextRules::marker(line, delimiter)), marker);
    }

    // The same decision as the data-file recognition: a "Device Serial #"
    // line is a heat-ratio meter even when it names HFD.
    void serialHeaderKind()
    {
        QVERIFY(TextRules::serialHeaderIsHfd("Serial #,HFD8-100"));
        QVERIFY(!TextRules::serialHeaderIsHfd("Device Serial #,HFD8-100"));
        QVERIFY(!TextRules::serialHeaderIsHfd("Serial #,VQJ55"));
    }

    // The joined cells split into the same cells again.
    void joinedCells()
    {
        // Without the C++ escapes the line reads "Date",'Time',"a,b","""c""",d""e. The cells cover
        // needless quotes of both kinds, a delimiter inside quotes, a value that itself starts
        // with a quote, and doubled quotes in an unquoted cell.
        const QString line = "\"Date\",'Time',\"a,b\",\"\"\"c\"\"\",d\"\"e";
        const QString joined = TextRules::joinedCells(line, ",");
        // Quotes come back only where splitting needs them: around a,b for its comma, and around
        // "c", whose own quotes are doubled again. The cell d""e does not start with a quote, so
        // it is written as it stands.
        QCOMPARE(joined, QString("Date,Time,\"a,b\",\"\"\"c\"\"\",d\"\"e"));
        QCOMPARE(TextRules::cells(joined, ","), TextRules::cells(line, ","));
        // The round trip alone would also hold if both splits were wrong in the same way, so the
        // cells are spelled out once.
        QCOMPARE(TextRules::cells(line, ","), (QStringList{"Date", "Time", "a,b", "\"c\"", "d\"\"e"}));
    }

    void cfmt_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("delimiter");
        // The four digits are two hexadecimal character codes, first the decimal separator and
        // then the delimiter: 2E is the point, 2C the comma and 3B the semicolon.
        QTest::newRow("program's own") << "CFMT_2E2C" << true << "."
                                       << ",";
        QTest::newRow("decimal comma") << "CFMT_2C3B" << true << ","
                                       << ";";
        // ZZ is no hexadecimal number, yet the line still counts as read and the delimiter becomes
        // the character with code 0. That is a string of length one, not an empty one.
        QTest::newRow("not hexadecimal") << "CFMT_2EZZ" << true << "." << QString(QChar(0));
        QTest::newRow("too short") << "CFMT_2E2" << false << "."
                                   << ",";
        QTest::newRow("no CFMT") << "XXXX_2C3B" << false << "."
                                 << ",";
    }

    void cfmt()
    {
        QFETCH(QString, line);
        QFETCH(bool, read);
        QFETCH(QString, separator);
        QFETCH(QString, delimiter);
        // These starting values show through where the line is refused. XXXX_2C3B would give a
        // comma and a semicolon if it were read, so finding the point and the comma proves that
        // both outputs were left alone.
        QString s = ".", d = ",";
        QCOMPARE(TextRules::readCfmt(line, &s, &d), read);
        QCOMPARE(s, separator);
        QCOMPARE(d, delimiter);
    }

    // The fast date and time parsers must agree with the toolkit's formats,
    // except that a year of two digits is the year it stands for.
    void dateAndTimeAgreeWithToolkit_data()
    {
        QTest::addColumn<QString>("text");
        for (const char* text :
             {"1/6/2020", "01/06/2020",  "31/12/1999", "29/2/2021", "29/2/2020",  "0/1/2020", "1/13/2020",
              "1/6/20",   "1/6/02020",   " 1/6/2020",  "1/6/2020 ", "123/4/2020", "1-6-2020", "",
              "1//2020",  "10:00:00",    "0:0:0",      "23:59:59",  "24:00:00",   "9:5:7",    "10:60:00",
              "10:00",    "10:00:00:00", " 10:00:00",  "010:00:00"})
            QTest::newRow(text) << QString(text);
        // The fixed seed gives the same texts on every run, so a failing row can be run again.
        // Lengths go from 1 to 11, as the upper bound is excluded, and bounded(12) likewise never
        // reaches the terminating zero of the alphabet.
        QRandomGenerator random(7);
        const char alphabet[] = "0123456789/:";
        for (int i = 0; i < 300; ++i) {
            QString text;
            const int length = random.bounded(1, 12);
            for (int j = 0; j < length; ++j)
                text += QChar(alphabet[random.bounded(12)]);
            QTest::newRow(qPrintable("random " + text)) << text;
        }
    }

    void dateAndTimeAgreeWithToolkit()
    {
        QFETCH(QString, text);
        // The format asks for a year of four digits, so 1/6/20 gives an invalid date here and is
        // worked out separately below.
        QDate date = QDate::fromString(text, "d/M/yyyy");
        static const QRegularExpression shortYear("^(\\d{1,2})/(\\d{1,2})/(\\d\\d)$");
        const QRegularExpressionMatch parts = shortYear.match(text);
        // QDate takes year, month and day, hence the captures in reverse. Impossible days or
        // months give an invalid date, and two invalid dates compare equal, so parseDate has to
        // refuse such texts as well.
        if (parts.hasMatch())
            date = QDate(ReadingFormat::yearOfShortYear(parts.captured(3).toInt()), parts.captured(2).toInt(),
                         parts.captured(1).toInt());
        // Each text goes through both parsers, so a time also has to be refused as a date and a
        // date as a time.
        QCOMPARE(TextRules::parseDate(text), date);
        QCOMPARE(TextRules::parseTime(text), QTime::fromString(text, "h:m:s"));
    }

    // Each field is read in two ways: with the separator given, and without one, where either a
    // point or a single comma may mark the decimals.
    void values_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<double>("tagged");
        QTest::addColumn<int>("taggedStatus");
        QTest::addColumn<double>("comma");
        QTest::addColumn<int>("commaStatus");
        using S = ValueFields::Status;
        QTest::newRow("plain") << " 1.5 "
                               << "." << 1.5 << int(S::Number) << 1.5 << int(S::Number);
        // Missing and failed fields both carry NaN, so only the status tells an empty cell from
        // one with unreadable text.
        const double missing = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("nan") << "-NaN"
                             << "." << missing << int(S::Missing) << missing << int(S::Missing);
        QTest::newRow("empty") << "\t"
                               << "." << missing << int(S::Missing) << missing << int(S::Missing);
        QTest::newRow("infinity") << "-inf"
                                  << "." << missing << int(S::Missing) << missing << int(S::Missing);
        QTest::newRow("separator comma") << "1,5"
                                         << "," << 1.5 << int(S::Number) << 1.5 << int(S::Number);
        // Two commas leave no single decimal mark, so the field fails; it is not read as a number
        // with grouped thousands.
        QTest::newRow("two commas") << "1,234,5"
                                    << "." << missing << int(S::Failed) << missing << int(S::Failed);
        QTest::newRow("text") << "abc"
                              << "." << missing << int(S::Failed) << missing << int(S::Failed);
    }

    void values()
    {
        QFETCH(QString, field);
        QFETCH(QString, separator);
        const ValueFields::Value tagged = ValueFields::separatorAsPoint(field, separator);
        QTEST(tagged.value, "tagged");
        QTEST(int(tagged.status), "taggedStatus");
        const ValueFields::Value comma = ValueFields::pointOrSingleComma(field);
        QTEST(comma.value, "comma");
        QTEST(int(comma.status), "commaStatus");
    }

    // Plain decimals are converted without the toolkit: the value must be
    // the toolkit's to the last bit, and whatever it refuses stays refused.
    void numbersAgreeWithToolkit_data()
    {
        QTest::addColumn<QString>("text");
        // The lengths around 15 and 16 digits matter because a double holds 15 decimal digits for
        // certain. 9007199254740993 is 2^53 + 1, which no double can hold, so the rounding has to
        // match the toolkit's too.
        for (const char* text : {"0",
                                 "-0",
                                 "0.1",
                                 "-0.1",
                                 "00.5",
                                 "1.",
                                 ".5",
                                 "-",
                                 "-.5",
                                 "+1.5",
                                 "1e5",
                                 "1.5e-3",
                                 "123456789012345",
                                 "1234567890123456",
                                 "0.123456789012345",
                                 "0.1234567890123456",
                                 "9007199254740993",
                                 "999999999999999.9",
                                 "12.6",
                                 "5.300",
                                 "1..2",
                                 "1.2.3",
                                 "--1",
                                 "1-",
                                 "0x10",
                                 "inf",
                                 "1e400",
                                 "1e-400",
                                 "4.94e-324"})
            QTest::newRow(text) << QString(text);
        QRandomGenerator random(11);
        // Odd rows draw from the first 11 characters, digits and the point, and so are often plain
        // decimals. Even rows draw from all 14 and add signs and exponents, which mostly gives
        // texts to refuse.
        const char alphabet[] = "0123456789.-e+";
        for (int i = 0; i < 400; ++i) {
            QString text;
            const int length = random.bounded(1, 20);
            for (int j = 0; j < length; ++j)
                text += QChar(alphabet[random.bounded(i % 2 ? 11 : 14)]);
            QTest::newRow(qPrintable("random " + text)) << text;
        }
    }

    void numbersAgreeWithToolkit()
    {
        QFETCH(QString, text);
        bool ok = false;
        const double converted = text.toDouble(&ok);
        // A refused number and an infinity are missing values.
        const bool missing = ok && !std::isfinite(converted);
        const double expected = ok && !missing ? converted : std::numeric_limits<double>::quiet_NaN();
        const ValueFields::Value value = ValueFields::separatorAsPoint(text, ".");
        QCOMPARE(value.status, missing ? ValueFields::Status::Missing
                               : ok    ? ValueFields::Status::Number
                                       : ValueFields::Status::Failed);
        const double read = value.value;
        // QCOMPARE on doubles allows a small difference. Comparing the bytes demands the same last
        // bit, tells -0 from 0, and lets a NaN match a NaN of the same pattern.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&read), sizeof read),
                 QByteArray(reinterpret_cast<const char*>(&expected), sizeof expected));
        // Extra columns read numbers and missing values as value columns do.
        const double extra = ValueFields::extraSeparatorAsPoint(text, ".").value;
        const double expectedExtra = expected;
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&extra), sizeof extra),
                 QByteArray(reinterpret_cast<const char*>(&expectedExtra), sizeof expectedExtra));
    }

    // Extra columns also accept words for a state: Present is 1, usb is 2, and NotPresent and
    // absent are 0.
    void extraValues()
    {
        QCOMPARE(ValueFields::extraSeparatorAsPoint(QString("Present"), ".").value, 1.0);
        QCOMPARE(ValueFields::extraSeparatorAsPoint(QString("usb"), ".").value, 2.0);
        QCOMPARE(ValueFields::extraSeparatorAsPoint(QString("NotPresent"), ".").value, 0.0);
        QCOMPARE(ValueFields::extraSeparatorAsPoint(QString("absent"), ".").value, 0.0);
        QCOMPARE(ValueFields::extraSeparatorAsPoint(QString("12.5"), ".").value, 12.5);
        // The same text 4,25 is a number when the comma is the separator and missing when the
        // point is, as the last entry of the loop below shows.
        QCOMPARE(ValueFields::extraSeparatorAsPoint(QString("4,25"), ",").value, 4.25);
        QCOMPARE(ValueFields::extraPointOrSingleComma(QString("4,25")).value, 4.25);
        // A battery column the logger left without a reading, or with text
        // that is no number, is missing.
        for (const char* missing : {"", " ", "nan", "NaN", "-nan", "inf", "-inf", "x", "4,25"})
            QVERIFY2(std::isnan(ValueFields::extraSeparatorAsPoint(QString(missing), ".").value), missing);
    }

    void linesOfAFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("zero bytes") << QByteArray() << QStringList();
        // A line break ends a line and does not start another, so a lone break is one empty line
        // while a file of zero bytes has none.
        QTest::newRow("one line break") << QByteArray("\n") << QStringList{""};
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("no final break") << QByteArray("a\nb") << QStringList{"a", "b"};
        QTest::newRow("lone cr kept") << QByteArray("a\rb\n") << QStringList{"a\rb"};
        QTest::newRow("line across chunks")
            << QByteArray(70000, 'a') + "\r\nb" << QStringList{QString(70000, 'a'), "b"};
        // The carriage return is byte 65535 counted from 0 and the line feed byte 65536, so the
        // pair lies across a 64 KiB boundary and must still count as one break. The carriage
        // return at the end has no line feed after it and stays in the text.
        QTest::newRow("break across chunks")
            << QByteArray(65535, 'a') + "\r\nb\r" << QStringList{QString(65535, 'a'), "b\r"};
        // The literal is in two parts because C would otherwise be read as a further digit of the
        // hexadecimal escape. The single byte B0 is the degree sign in Latin-1 and would be
        // malformed as UTF-8.
        QTest::newRow("latin-1") << QByteArray("\xb0"
                                               "C\n")
                                 << QStringList{QString::fromUtf8("\u00b0C")};
    }

    void linesOfAFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // Declared first so that it is destroyed last, after the reader and the file in it are
        // gone.
        QTemporaryDir dir;
        QFile file(dir.filePath("a.csv"));
        // Opened without the Text flag, so line breaks reach the disk exactly as the row gives
        // them on every platform.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out what is still buffered; the reader opens the file by name and would
        // otherwise find it incomplete.
        file.close();
        TextLineReader reader(file.fileName());
        QVERIFY(reader.open());
        QStringList read;
        while (!reader.atEnd())
            read.append(reader.readLine());
        QCOMPARE(read, lines);
        QCOMPARE(reader.lineNumber(), lines.size());
        // Rewinding resets the line count as well as the position. Directly afterwards the reader
        // is at the end only if the file has no lines.
        reader.rewind();
        QCOMPARE(reader.lineNumber(), 0);
        QCOMPARE(reader.atEnd(), lines.isEmpty());
    }
};

// The class uses Q_OBJECT inside a source file, so the moc output has to be included here, after
// the class is complete.
CORVANE_TEST_MAIN(TestTextRules)
#include "tst_datacontainer_textrules.moc"

#include "DataContainer.h"
#include "File.h"
#include "LoadMessages.h"
#include "NoOpenerPlatform.h"
#include "NonQeltTextReader.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "TextFileViewer.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>

namespace
{
const QByteArray Title = QString::fromUtf8("Zeit,\u00b0C\n").toUtf8();
const QByteArray MarchRow = QString::fromUtf8("17. M\u00e4rz 2021 12:00,1.5\n").toUtf8();

// Rows of February that fill `text` up to `size` bytes, the last one padded
// with zeros to fit.
void fillUpTo(QByteArray* text, int size)
{
    for (int day = 1; text->size() + 60 < size; day = day % 28 + 1)
        *text += QByteArray::number(day) + ". Februar 2021 12:00,1.5\n";
    const QByteArray row = "1. Februar 2021 12:00,1.";
    *text += row + QByteArray(size - text->size() - row.size() - 1, '0') + '\n';
}

// The lines of a data file that the program's own viewer shows where the
// desktop has no viewer of its own.
QStringList viewerLines(const QString& path)
{
    NoOpenerPlatform platform;
    QStringList lines;
    if (!platform.showDataFile(path))
        return lines;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<TextFileViewer*>(widget)) {
            const QTextDocument* document = viewer->findChild<QPlainTextEdit*>()->document();
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
                lines.append(block.text());
            delete viewer;
        }
    }
    return lines;
}
} // namespace

// Each line of a text file is decoded on its own, as UTF-8 where it is valid
// UTF-8 and as Latin-1 otherwise, by the load, the import preview and the
// viewer alike: one line an old editor wrote in Latin-1 leaves the month
// names of the UTF-8 lines around it readable.
class TestLineDecoding : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QLocale before;

    QString writeBytes(const QByteArray& bytes, const QString& name = "logger.txt")
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }

    // Another logger's file, its date and time in the first cell with the
    // month's name, as the program reads it.
    static void readMonthNames(File* file)
    {
        FileNonQeltSettings& s = file->nonQeltSettings;
        s.delimiterTab = false;
        s.delimiterComma = true;
        s.dateTimeDateColumn = 1;
        s.dateTimeTimeColumn = 1;
        s.dateTimeDateFormat = "d. MMMM yyyy";
        s.dateTimeTimeFormat = "HH:mm";
    }

private slots:
    void initTestCase()
    {
        RecordingProgress::install();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void cleanupTestCase() { QLocale::setDefault(before); }

    // A month name and a column title outside ASCII read right in a file
    // written in either encoding, and in one that holds both, however far
    // apart its lines lie and wherever a read of the file cuts them.
    void textInUtf8OrLatin1_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        const QString degrees = QString::fromUtf8("\u00b0C");
        QTest::newRow("UTF-8") << Title + MarchRow << degrees;
        QTest::newRow("Latin-1") << QString::fromUtf8(Title + MarchRow).toLatin1() << degrees;
        // The title in UTF-8, a row far below in Latin-1.
        QByteArray mixed = Title;
        fillUpTo(&mixed, 200000);
        mixed += QString::fromUtf8(MarchRow).toLatin1();
        QTest::newRow("UTF-8 with one Latin-1 row past the first 64 KB, each line read alone")
            << mixed << degrees;
        // The two bytes of the "ä" lie on either side of the first 64 KB.
        QByteArray across = Title;
        fillUpTo(&across, 65536 - int(qstrlen("17. M\xc3")));
        QTest::newRow("UTF-8 character across the first 64 KB") << across + MarchRow << degrees;
        QTest::newRow("byte-order mark before UTF-8") << "\xEF\xBB\xBF" + Title + MarchRow << degrees;
        QTest::newRow("byte-order mark before a Latin-1 title")
            << "\xEF\xBB\xBF" + QString::fromUtf8(Title).toLatin1() + MarchRow << degrees;
    }

    void textInUtf8OrLatin1()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        ScriptedPrompts prompts;
        File file(writeBytes(bytes));
        readMonthNames(&file);
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.dateTimes.last(), QDateTime(QDate(2021, 3, 17), QTime(12, 0)));
        QCOMPARE(file.columns.value(0).last(), 1.5);
        QCOMPARE(file.columnTitles, QStringList{title});
        // The import dialog's preview shows the title as the load reads it.
        QCOMPARE(NonQeltTextReader::preview(&file).value(0), (QStringList{"Zeit", title}));
        const QStringList shown = viewerLines(file.fileName);
        QCOMPARE(shown.value(0), "Zeit," + title);
        QCOMPARE(shown.value(shown.size() - 2), QString::fromUtf8("17. M\u00e4rz 2021 12:00,1.5"));
    }

    // A note below UTF-8 rows: UTF-8 where all of it is, at the edges of
    // each length of character too; Latin-1 where any byte is not a
    // character's shortest form (overlong, a surrogate, past U+10FFFF, a
    // lead byte no character has, a character cut short by the line's or
    // the file's end).
    void eachLineReadAlone_data()
    {
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<QString>("text");
        QTest::newRow("U+0080, the first of two bytes") << QByteArray("Notiz \xC2\x80.") << "Notiz \u0080.";
        QTest::newRow("U+07FF, the last of two bytes") << QByteArray("Notiz \xDF\xBF.") << "Notiz \u07FF.";
        QTest::newRow("U+0800, the first of three bytes")
            << QByteArray("Notiz \xE0\xA0\x80.") << "Notiz \u0800.";
        QTest::newRow("U+D7FF, below the surrogates") << QByteArray("Notiz \xED\x9F\xBF.") << "Notiz \uD7FF.";
        QTest::newRow("U+E000, above the surrogates") << QByteArray("Notiz \xEE\x80\x80.") << "Notiz \uE000.";
        QTest::newRow("U+10000, the first of four bytes")
            << QByteArray("Notiz \xF0\x90\x80\x80.") << "Notiz " + QString::fromUcs4(U"\U00010000") + ".";
        QTest::newRow("U+10FFFF, the last")
            << QByteArray("Notiz \xF4\x8F\xBF\xBF.") << "Notiz " + QString::fromUcs4(U"\U0010FFFF") + ".";
        QTest::newRow("byte-order mark starting a line inside the file")
            << QByteArray("\xEF\xBB\xBFNotiz \xC3\xA4.") << QChar(0xFEFF) + QString("Notiz \u00e4.");
        QTest::newRow("degree sign in Latin-1") << QByteArray("Notiz 25 \xB0"
                                                              "C")
                                                << "Notiz 25 \u00b0C";
        QTest::newRow("overlong, C0 lead") << QByteArray("Notiz \xC0\xAF.") << "Notiz \u00c0\u00af.";
        QTest::newRow("overlong, C1 lead") << QByteArray("Notiz \xC1\xBF.") << "Notiz \u00c1\u00bf.";
        QTest::newRow("overlong, three bytes")
            << QByteArray("Notiz \xE0\x9F\xBF.") << "Notiz \u00e0\u009f\u00bf.";
        QTest::newRow("overlong, four bytes")
            << QByteArray("Notiz \xF0\x8F\xBF\xBF.") << "Notiz \u00f0\u008f\u00bf\u00bf.";
        QTest::newRow("first surrogate") << QByteArray("Notiz \xED\xA0\x80.") << "Notiz \u00ed\u00a0\u0080.";
        QTest::newRow("last surrogate") << QByteArray("Notiz \xED\xBF\xBF.") << "Notiz \u00ed\u00bf\u00bf.";
        QTest::newRow("past U+10FFFF")
            << QByteArray("Notiz \xF4\x90\x80\x80.") << "Notiz \u00f4\u0090\u0080\u0080.";
        QTest::newRow("F5 lead") << QByteArray("Notiz \xF5\x80\x80\x80.")
                                 << "Notiz \u00f5\u0080\u0080\u0080.";
        QTest::newRow("FF byte") << QByteArray("Notiz \xFF.") << "Notiz \u00ff.";
        QTest::newRow("continuation without a lead") << QByteArray("Notiz \x80.") << "Notiz \u0080.";
        QTest::newRow("lead before a letter") << QByteArray("Notiz \xC3"
                                                            "A.")
                                              << "Notiz \u00c3A.";
        QTest::newRow("four bytes cut short inside the line")
            << QByteArray("Notiz \xF0\x90\x80.") << "Notiz \u00f0\u0090\u0080.";
        QTest::newRow("cut off by the line's end") << QByteArray("Notiz \xC3\n") << "Notiz \u00c3";
        QTest::newRow("cut off by the file's end") << QByteArray("Notiz \xC3") << "Notiz \u00c3";
        QTest::newRow("three bytes cut off by the file's end")
            << QByteArray("Notiz \xE2\x82") << "Notiz \u00e2\u0082";
    }

    void eachLineReadAlone()
    {
        QFETCH(QByteArray, note);
        QFETCH(QString, text);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(writeBytes(Title + MarchRow + note));
        readMonthNames(&file);
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().details, "Line 3: Invalid date and/or time " +
                                                        LoadMessages::quoted(text) +
                                                        ", line will be skipped\n");
        QCOMPARE(file.dateTimes, QVector<QDateTime>{QDateTime(QDate(2021, 3, 17), QTime(12, 0))});
        QCOMPARE(file.columnTitles, QStringList{"\u00b0C"});
        const QVector<QStringList> preview = NonQeltTextReader::preview(&file);
        QCOMPARE(preview.value(0), (QStringList{"Zeit", "\u00b0C"}));
        QCOMPARE(preview.value(2), QStringList{text});
        QCOMPARE(viewerLines(file.fileName).mid(0, 3),
                 (QStringList{"Zeit,\u00b0C", QString::fromUtf8(MarchRow).trimmed(), text}));
    }

    // A file with no line break in all that the viewer shows: the viewer cuts
    // it at a character's start, so the line reads as the UTF-8 it is, its
    // title's degree sign included, and no half of a character shows.
    void longLineCutAtACharacter_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("bytesBeforeCut");
        const QString tree = QString::fromUcs4(U"\U0001F333");
        // A line of 4 MB takes the viewer a while: the longest character,
        // cut and whole, and one of three bytes cut, only.
        QTest::newRow("four bytes, three before the cut") << tree << 3;
        QTest::newRow("four bytes ending at the cut") << tree << 4;
        // A lead byte of three is no lead byte of two.
        QTest::newRow("three bytes, two before the cut") << QString::fromUtf8("\u20ac") << 2;
    }

    void longLineCutAtACharacter()
    {
        QFETCH(QString, character);
        QFETCH(int, bytesBeforeCut);
        const QByteArray title = QString::fromUtf8("Zeit,\u00b0C,").toUtf8();
        const QByteArray bytes = character.toUtf8();
        const int cut = TextFileViewer::MaxShownBytes;
        const QByteArray line =
            title + QByteArray(cut - bytesBeforeCut - title.size(), '0') + bytes + ",1.5,2.5\n";
        const QStringList shown = viewerLines(writeBytes(line));
        const bool whole = bytesBeforeCut == bytes.size();
        const QString expected = QString::fromUtf8(line.left(whole ? cut : cut - bytesBeforeCut));
        // Parts of a line of 4 MB, so that a failure prints what matters.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().left(10), "Zeit,\u00b0C,00");
        QCOMPARE(shown.first().right(4), expected.right(4));
        QCOMPARE(shown.first().size(), expected.size());
    }

    // Instruments' text files, each line read on its own: the sensor's name
    // made of the instrument's, and the program's own export, known by its
    // first line after a byte-order mark an editor put there, keeps each of
    // its rows.
    void instrumentFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<int>("rows");
        QTest::newRow("UTF-8 name, Latin-1 title")
            << QByteArray("#WZK_R1-3\nCFMT_2E2C\nSerial Number:,T9\nInstrument Name:,Eiche S\xC3\xBC"
                          "d\n#DATA_START\nDate,Time,Uncorrected In,Uncorrected Out,Temp (\xB0"
                          "C)\n1/6/2020,10:00:00,1,2,20\n1/6/2020,10:10:00,3,4,21\n")
            << "Eiche S\u00fcd (T9)" << 2;
        QTest::newRow("the program's export, a byte-order mark and a Latin-1 unit")
            << QByteArray("\xEF\xBB\xBF"
                          "Exported from Corvane (1.5.0) on 1/6/20 at 12:00\ndate time,DOY,HFD1,HFD1,\n"
                          "dd/MM/yyyy hh:mm:ss,DOY,0 (\xB0"
                          "C),1 (\xB0"
                          "C),\n01/06/2020 10:00:00,153,1,2,\n01/06/2020 10:10:00,153,0,0,\n"
                          "01/06/2020 10:20:00,153,3,4,\n01/06/2020 10:05:00,153,5,6,\n")
            << "HFD1" << 4;
    }

    void instrumentFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sensor);
        QFETCH(int, rows);
        ScriptedPrompts prompts;
        File file(writeBytes(bytes, "logger.csv"));
        QVERIFY(file.load());
        file.calculate();
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(file.sensorNames, QStringList{sensor});
        QCOMPARE(file.sensorDataList.first()->dateTimesAll.size(), rows);
    }

    // Days of UTF-8 rows under a German locale and, at the end, one note an
    // old editor wrote in Latin-1: only the note is refused.
    void oneLatin1NoteLeavesEveryUtf8Row()
    {
        const QDateTime start(QDate(2021, 3, 1), QTime(0, 0));
        QByteArray bytes = Title;
        for (int i = 0; i < 720; ++i)
            bytes += QLocale().toString(start.addSecs(600 * i), "d. MMMM yyyy HH:mm").toUtf8() + ",1.5\n";
        bytes += "Sensor 2 getauscht bei 25 \xB0"
                 "C\n";
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        File file(writeBytes(bytes));
        readMonthNames(&file);
        QVERIFY(file.loadNonQelt());
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().details,
                 QString("Line 722: Invalid date and/or time \"Sensor 2 getauscht bei 25 \u00b0C\", line "
                         "will be skipped\n"));
        QCOMPARE(file.dateTimes.size(), 720);
        QCOMPARE(file.dateTimes.first(), start);
        QCOMPARE(file.dateTimes.last(), start.addSecs(600 * 719));
    }
};

CORVANE_TEST_MAIN(TestLineDecoding)
#include "tst_linedecoding.moc"

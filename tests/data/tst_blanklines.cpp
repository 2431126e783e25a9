/*
 * Loads a two-row file in each of eleven layouts, with a blank line between the rows and another
 * at the end, and checks that two rows come back and nothing is asked or reported. The data
 * function pairs each layout with four kinds of blank line, and the test hands the pair to
 * rowsRead. That function builds the text, loads it by one of three routes (a store fixture, a
 * File, or a File told how to split a logger's text) and returns a row count. Progress recording
 * is installed before the first test and removed after the last.
 */
#include "DataContainer.h"
#include "File.h"
#include "InstrumentLayouts.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "StoreFixture.h"
#include "TestMain.h"

// A blank line holds no reading: every layout passes over it without a
// word, between its rows and at the file's end, as the instrument layouts
// pass over the empty line between their sections.
class TestBlankLines : public QObject
{
    Q_OBJECT

    enum Layout {
        // The order carries meaning: the values up to Tdp are passed to InstrumentLayouts as
        // layout numbers, and the names table of the data function is indexed by these values. A
        // new entry needs its name at the same place there.
        Hfd,
        DeviceSerial,
        SerialNumber,
        Meter,
        Dynagage,
        Tdp,
        Generic,
        GenericOtherSensor,
        BlockOtherSensor,
        OtherLogger,
        OtherLoggerTabs
    };

    // Deleted with its contents when the test object goes, so the files written here need no
    // cleanup.
    QTemporaryDir dir;

    // Gives the path of the written file, or an empty string when it can't be opened or not all
    // bytes went out. A name used before is overwritten, so successive test rows can share one.
    QString write(const QByteArray& content, const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(content) != content.size())
            return QString();
        return path;
    }

    // The rows of the layout's file read as the program reads them, with
    // `blank` as a line between them and as the file's last line.
    int rowsRead(int layout, const QByteArray& blank)
    {
        // The line end is added here, so the "empty" case becomes a bare newline and still puts a
        // line into the file.
        const QByteArray b = blank + '\n';
        // These layouts share one row shape, a date, a time and five values, and differ only in
        // their prefix and titles.
        if (layout <= Tdp) {
            StoreFixture f(InstrumentLayouts::kind(layout));
            f.load("rows.csv", InstrumentLayouts::prefix(layout) + InstrumentLayouts::titles(layout) +
                                   "\n01/06/2021,10:00:00,1.01,1.02,1.03,1.04,1.05\n" + b +
                                   "01/06/2021,11:00:00,3.01,3.02,3.03,3.04,3.05\n" + b);
            return f.data.dateTimesAll.size();
        }
        // Two title lines, names and then units, come before the rows. The same text serves the
        // store here and the search for a single sensor further down.
        const QByteArray generic = "date time,DOY,HFD8-1,HFD8-1,HFD8-1,HFD8-1,Battery (V)\n"
                                   "dd/mm/yyyy hh:mm:ss,doy,S degC,A degC,S degC,A degC,B V\n"
                                   "01/06/2021 10:00:00,152,1.01,1.02,1.03,1.04,1.05\n" +
                                   b + "01/06/2021 10:30:00,152,2.01,2.02,2.03,2.04,2.05\n" + b;
        if (layout == Generic) {
            StoreFixture f(0);
            f.load("generic.csv", generic);
            return f.data.dateTimesAll.size();
        }
        if (layout == GenericOtherSensor || layout == BlockOtherSensor) {
            File file(layout == GenericOtherSensor
                          ? write(generic, "generic.csv")
                          : write("Serial Number:,X-1\nDate,Time,A,B\n01/06/2021,10:00:00,1,2\n" + b +
                                      "01/06/2021,11:00:00,3,4\n" + b,
                                  "block.csv"));
            file.load();
            // The generic file's sensor is found by its column title, the block file's by its
            // place. value(0) gives null instead of failing when no sensor was read.
            const Sensor* sensor = layout == GenericOtherSensor ? file.nonSapFlowSensor("Battery (V)")
                                                                : file.nonSapFlowSensors.value(0);
            // A missing sensor gives -1, which a failed comparison shows apart from a sensor that
            // has no rows.
            return sensor ? sensor->dateTimes().size() : -1;
        }
        const char delimiter = layout == OtherLoggerTabs ? '\t' : ';';
        QByteArray text = "Date;Time;A;B\n07.03.2021;10:00:00;1;2\n" + b + "07.03.2021;11:00:00;3;4\n" + b;
        // The replacement runs after the blank lines are in place, so a blank of "\t \t" here is a
        // line of three fields with nothing but a space in them, not just white space.
        if (layout == OtherLoggerTabs)
            text.replace(';', '\t');
        File file(write(text, "logger.txt"));
        file.fileKind = DataFileKind::NonQelt;
        FileNonQeltSettings& s = file.nonQeltSettings;
        s.delimiterTab = delimiter == '\t';
        s.delimiterSemicolon = delimiter == ';';
        // Columns are counted from one: Date is the first field of the text and Time the second.
        s.dateTimeDateColumn = 1;
        s.dateTimeTimeColumn = 2;
        s.dateTimeDateFormat = "dd.MM.yyyy";
        s.dateTimeTimeFormat = "HH:mm:ss";
        file.loadNonQelt();
        return file.dateTimes.size();
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    void passedOverWithoutAWord_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QByteArray>("blank");
        static const char* const names[] = {"HFD",
                                            "Device Serial #",
                                            "Serial Number:",
                                            "#WZK",
                                            "#DYN",
                                            "#TDP",
                                            "generic",
                                            "generic, other sensor",
                                            "block, other sensor",
                                            "another logger's text",
                                            "another logger's text, tabs"};
        // The last blank is the single byte A0, the no-break space in Latin-1, which is not valid
        // UTF-8 on its own.
        const QVector<QPair<const char*, QByteArray>> blanks{
            {"empty", ""}, {"spaces", "   "}, {"tabs and a space", "\t \t"}, {"no-break space", "\xA0"}};
        // Eleven layouts by four blanks give 44 test rows.
        for (int layout = Hfd; layout <= OtherLoggerTabs; ++layout)
            for (const auto& blank : blanks)
                QTest::newRow(qPrintable(QString("%1, %2").arg(names[layout], blank.first)))
                    << layout << blank.second;
    }

    void passedOverWithoutAWord()
    {
        QFETCH(int, layout);
        QFETCH(QByteArray, blank);
        // Set up before the load, so that a prompt raised while reading is caught and its text can
        // be shown by the check below.
        ScriptedPrompts prompts;
        QCOMPARE(rowsRead(layout, blank), 2);
        QVERIFY2(prompts.unexpected().isEmpty(), qPrintable(prompts.unexpected().join(" | ")));
        VERIFY_PROMPTS_DONE(prompts);
    }
};

CORVANE_TEST_MAIN(TestBlankLines)
#include "tst_blanklines.moc"

/*
 * Builds binary raw-temperature files block by block, loads them into a store and checks the
 * times, temperatures, header values, sample counts, warnings and error texts that come out. block
 * and autumnBlock make the input, load passes the bytes on under a .bin name, and verifyShapes
 * checks that series counted per block and series counted per sample keep their lengths in step.
 * Separate tests cover damaged blocks, odd sample rates, token patterns inside the data and
 * changes of the local clock. The last test drives LocalDateTimeRun directly, without a store.
 */
#include "BinFileWriter.h"
#include "DataContainer.h"
#include "LocalDateTimeRun.h"
#include "LocalZone.h"
#include "RawTemperatureReader.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <numeric>

// Lets a Block be a column of a test table, as blockShowingTheReadingBefore needs for addColumn
// and QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(BinFileWriter::Block)

namespace
{
// A half-hourly logger in Berlin on 25 October 2020, from 00:00 CEST to
// 04:00 CET, that missed the second pass's 02:00: the clock readings it
// wrote, and the instants it wrote them at, in minutes after 00:00 CEST.
const int AutumnShown[] = {0, 30, 60, 90, 120, 150, 150, 180, 210, 240};
// Pairs up with AutumnShown by index. Up to index 5 both agree. At index 6 the clock shows 150
// minutes (02:30) again, but 210 have passed, and from there on the instants stay 60 minutes ahead
// of the readings.
const int AutumnWritten[] = {0, 30, 60, 90, 120, 150, 210, 240, 270, 300};
// Samples in each autumn block; at ten per second they cover one second.
const int AutumnRecords = 10;
// Given in UTC, because midnight CEST is 22:00 UTC of the day before and UTC has no repeated hour
// to confuse the expected instants.
const QDateTime AutumnMidnight(QDate(2020, 10, 24), QTime(22, 0), Qt::UTC);
} // namespace

// Binary raw-temperature files, written by the independent test writer.
class TestDataContainerRaw : public QObject
{
    Q_OBJECT

    static BinFileWriter::Block block(int records, int hour = 10, float rate = 10.0f)
    {
        // The date and the minute are left at the writer's defaults, which the tests expect to be
        // read as 1 June 2020 on the full hour.
        BinFileWriter::Block b;
        b.hour = hour;
        b.rate = rate;
        // Five header values, though not every revision passes them on: the tests expect all five
        // from R1_6, the first two from R1_5 and none from the older ones.
        b.extras = {3.6f, 12.5f, 1.5f, 21.25f, 40.0f};
        b.instrumentName = "Tree 7";
        b.serialNumber = "R123";
        // The first two channels rise and the last two fall by one per sample: 20, 21, 19, 18.5
        // and then 21, 22, 18, 17.5. Swapped channels or samples therefore show up in a
        // comparison.
        for (int k = 0; k < records; ++k)
            b.records.append({20.0f + k, 21.0f + k, 19.0f - k, 18.5f - k});
        return b;
    }

    // Block `index` of the autumn logger, its samples warming by the block.
    static BinFileWriter::Block autumnBlock(int index)
    {
        BinFileWriter::Block b = block(AutumnRecords);
        b.month = 10;
        b.day = 25;
        // A reading of 150 minutes becomes 02:30, for index 5 and for index 6 alike.
        b.hour = AutumnShown[index] / 60;
        b.minute = AutumnShown[index] % 60;
        // Adds 0.25 per index to each sample, so no two autumn blocks have equal values unless a
        // test repeats one on purpose. Block 5 is 1.25 warmer than block 0.
        for (auto& record : b.records)
            for (float& value : record)
                value += 0.25f * float(index);
        return b;
    }

    static bool load(StoreFixture* f, const QByteArray& bytes) { return f->load("r.bin", bytes); }

    static void verifyShapes(const DataContainer& d)
    {
        // The raw series have one entry per sample, while the time line and the additional data
        // have one per block. The sample counts link the two: their sum is the number of samples.
        const int raw = d.rawTemperaturesDateTimesAll.size();
        QCOMPARE(std::accumulate(d.rawTemperaturesSampleCountsAll.cbegin(),
                                 d.rawTemperaturesSampleCountsAll.cend(), 0),
                 raw);
        QCOMPARE(d.rawTemperaturesSampleCountsAll.size(), d.dateTimesAll.size());
        QCOMPARE(d.secondsTimeLineAll.size(), d.dateTimesAll.size());
        QCOMPARE(d.rawTemperaturesSecondsTimeLineAll.size(), raw);
        for (const auto* series : {&d.rawTemperaturesDownstreamAll, &d.rawTemperaturesUpstreamAll}) {
            // One row for each of the two positions, as written by block.
            QCOMPARE(series->size(), 2);
            for (const QVector<double>& row : *series)
                QCOMPARE(row.size(), raw);
        }
        for (const QVector<double>& row : d.additionalDataAll)
            QCOMPARE(row.size(), d.dateTimesAll.size());
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    void everyRevision_data()
    {
        QTest::addColumn<int>("revision");
        QTest::addColumn<int>("stepMSecs");
        QTest::addColumn<QStringList>("extraNames");
        // The oldest format steps by a full second whatever the rate in the block; the later ones
        // get 100 ms from the default rate of 10 per second.
        QTest::newRow("R1-0123") << int(BinFileWriter::R1_0123) << 1000 << QStringList();
        QTest::newRow("R1-4") << int(BinFileWriter::R1_4) << 100 << QStringList();
        QTest::newRow("R1-5") << int(BinFileWriter::R1_5) << 100
                              << QStringList{"Battery Voltage (V)", "External Supply Voltage (V)"};
        QTest::newRow("R1-6") << int(BinFileWriter::R1_6) << 100
                              << QStringList{"Battery Voltage (V)", "External Supply Voltage (V)",
                                             "Pulse Duration (s)",
                                             QString::fromUtf8("Battery Temperature (\u00b0C)"),
                                             "External Supply Current (mA)"};
    }

    void everyRevision()
    {
        QFETCH(int, revision);
        QFETCH(int, stepMSecs);
        QFETCH(QStringList, extraNames);
        const auto r = BinFileWriter::Revision(revision);
        ScriptedPrompts prompts;
        StoreFixture f(2, "Tree 7 (R123)");
        // Unequal block sizes, three and two records, make a mix-up of the two counts visible.
        QVERIFY(load(&f, BinFileWriter::block(r, block(3, 10)) + BinFileWriter::block(r, block(2, 11))));
        const DataContainer& d = f.data;
        QCOMPARE(d.numPositions, 2);
        const QDateTime first(QDate(2020, 6, 1), QTime(10, 0));
        QCOMPARE(d.dateTimesAll, (QVector<QDateTime>{first, first.addSecs(3600)}));
        QCOMPARE(d.secondsTimeLineAll, (QVector<double>{0, 3600}));
        QCOMPARE(d.rawTemperaturesSampleCountsAll, (QVector<int>{3, 2}));
        // Samples 0 to 2 belong to the first block and 3 and 4 to the second. Sample 3 starts
        // afresh at its own block's time and does not continue the first block's steps.
        QCOMPARE(d.rawTemperaturesDateTimesAll.at(2), first.addMSecs(2 * stepMSecs));
        QCOMPARE(d.rawTemperaturesDateTimesAll.at(3), first.addSecs(3600));
        // The second sample of the second block: 3600.1 seconds at a step of 100 ms, 3601 at a
        // step of 1000.
        QCOMPARE(d.rawTemperaturesSecondsTimeLineAll.at(4), 3600 + stepMSecs / 1000.0);
        // Samples of both blocks stand one after the other in one row per position: three from the
        // first block, then two from the second.
        QCOMPARE(d.rawTemperaturesDownstreamAll,
                 (DataContainer::Series{{20, 21, 22, 20, 21}, {21, 22, 23, 21, 22}}));
        QCOMPARE(d.rawTemperaturesUpstreamAll,
                 (DataContainer::Series{{19, 18, 17, 19, 18}, {18.5, 17.5, 16.5, 18.5, 17.5}}));
        QCOMPARE(d.additionalDataNames, extraNames);
        if (!extraNames.isEmpty()) {
            // The file holds floats, so the expected value is 3.6f widened to double; the double
            // 3.6 would not be equal to it.
            QCOMPARE(d.additionalDataAll.at(0), (QVector<double>{3.6f, 3.6f}));
            // The last series is the fifth header value, 40.0, where the revision gives five
            // names, and the second, 12.5, where it gives two.
            QCOMPARE(d.additionalDataAll.last(), (QVector<double>{extraNames.size() == 5 ? 40.0 : 12.5,
                                                                  extraNames.size() == 5 ? 40.0 : 12.5}));
        }
        QCOMPARE(d.datesAll, QList<QDate>{QDate(2020, 6, 1)});
        // The load also writes to the settings: it sets the position count there and adds one
        // period.
        QCOMPARE(f.settings.numPositions, 2);
        QCOMPARE(f.settings.periods.periods.size(), 1);
        verifyShapes(d);
        VERIFY_PROMPTS_DONE(prompts);
    }

    void sampleIntervals_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("interval");
        QTest::newRow("4 per second") << 4.0 << qint64(250);
        // 1000 / 3 is cut to whole milliseconds, so samples at this rate lie 333 ms apart.
        QTest::newRow("3 per second") << 3.0 << qint64(333);
        // A rate that gives no usable step falls back to one second, as do the similar cases
        // below.
        QTest::newRow("NaN") << std::nan("") << qint64(1000);
        // Rates that would run the samples backwards or pile them on one time.
        QTest::newRow("negative") << -10.0 << qint64(1000);
        QTest::newRow("zero") << 0.0 << qint64(1000);
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << qint64(1000);
        // 1000 / 2000 is half a millisecond, less than the smallest step that a time in
        // milliseconds can show.
        QTest::newRow("above 1000") << 2000.0 << qint64(1000);
        // Rates below one per second are valid: 1000 / 0.5 = 2000 ms.
        QTest::newRow("one per two seconds") << 0.5 << qint64(2000);
        // 1000 / 1e-30 is far beyond what a 64-bit count of milliseconds can hold, so this
        // positive rate falls back too.
        QTest::newRow("tiny") << 1e-30 << qint64(1000);
    }

    void sampleIntervals()
    {
        QFETCH(double, rate);
        QFETCH(qint64, interval);
        QCOMPARE(RawTemperatureReader::sampleInterval(RawTemperatureFormat::Revision::R1_5, rate), interval);
        // The oldest revision has a fixed step, so the rate must make no difference to it,
        // whichever row is running.
        QCOMPARE(RawTemperatureReader::sampleInterval(RawTemperatureFormat::Revision::R1_0123, rate),
                 qint64(1000));
        StoreFixture f(2);
        // The same rate once more, this time written into a block and read back, to show that the
        // store uses the interval tested above.
        QVERIFY(load(&f, BinFileWriter::block(BinFileWriter::R1_5, block(2, 10, float(rate)))));
        QCOMPARE(f.data.rawTemperaturesDateTimesAll.at(0).msecsTo(f.data.rawTemperaturesDateTimesAll.at(1)),
                 interval);
    }

    // Bad blocks are skipped and the store keeps the sound ones parallel; one
    // warning counts the damaged blocks and says where the data of a file cut
    // inside its last block stop (the last record read, 14:00:00).
    void badBlocksAreSkipped_data()
    {
        const auto r = BinFileWriter::R1_4;
        BinFileWriter::Block miscounted = block(3, 11);
        // Claims four records where three are written.
        miscounted.recordCount = 4;
        BinFileWriter::Block impossible = block(2, 13);
        impossible.month = 13;
        // Four blocks, each bad in its own way: a wrong record count, no records, month 13 and
        // hour 25. Together they make the count of 4 in the warning.
        const QByteArray damaged =
            BinFileWriter::block(r, miscounted) + BinFileWriter::block(r, block(0, 12)) +
            BinFileWriter::block(r, impossible) + BinFileWriter::block(r, block(2, 25));
        const QByteArray last = BinFileWriter::block(r, block(2, 15));
        // The date follows the system's locale, so the expected text is put together with the same
        // short format instead of being spelled out.
        const QString stop =
            "The last data block is incomplete (the file ends inside it, as after an interrupted "
            "download): the data stop at " +
            QLocale::system().toString(QDate(2020, 6, 1), QLocale::ShortFormat) + " 14:00:00\n";
        QTest::addColumn<QByteArray>("middle");
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<QString>("details");
        QTest::newRow("damaged blocks") << damaged << QByteArray() << "4 damaged data blocks were skipped\n";
        QTest::newRow("cut inside the records") << QByteArray() << last.left(60) << stop;
        QTest::newRow("cut inside the header") << QByteArray() << last.left(8) << stop;
        // The cut block is reported by the sentence on the incomplete end and not added to the
        // damaged ones, so the count stays at 1. The count comes first in the details.
        QTest::newRow("one damaged block and a cut")
            << BinFileWriter::block(r, miscounted) << last.left(last.size() - 1)
            << "1 damaged data block was skipped\n" + stop;
    }
    void badBlocksAreSkipped()
    {
        QFETCH(QByteArray, middle);
        QFETCH(QByteArray, end);
        QFETCH(QString, details);
        const auto r = BinFileWriter::R1_4;
        ScriptedPrompts prompts;
        // Announced before the load. A single warning is expected, however many blocks are bad.
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture f(2);
        // Sound blocks stand on both sides of the damaged ones, so the reader has to find its way
        // back to a block start after skipping.
        QVERIFY(load(&f, BinFileWriter::block(r, block(2, 10)) + middle +
                             BinFileWriter::block(r, block(1, 14)) + end));
        // Only the blocks of 10:00 and 14:00 remain, with two samples and one.
        QCOMPARE(f.data.rawTemperaturesSampleCountsAll, (QVector<int>{2, 1}));
        QCOMPARE(f.data.dateTimesAll.last().time(), QTime(14, 0));
        verifyShapes(f.data);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().first().text,
                 "Problem loading data file\n" + f.settings.dataFileName +
                     "\nSome data blocks could not be read\n(see details for more information).");
        QCOMPARE(prompts.records().first().details, details);
    }

    // A start-token pattern inside the records begins a block only right
    // after an end-token pattern.
    void startTokenInsideRecords()
    {
        const auto r = BinFileWriter::R1_4;
        QByteArray plain = BinFileWriter::block(r, block(3, 10));
        // Overwrites four bytes inside the records and leaves the length alone, so the block still
        // holds the three records it claims.
        plain.replace(54 + 5, 4, QByteArray("\xFF\xAA\xFE\xCD", 4));
        StoreFixture f(2);
        QVERIFY(load(&f, plain + BinFileWriter::block(r, block(1, 11))));
        QCOMPARE(f.data.rawTemperaturesSampleCountsAll, (QVector<int>{3, 1}));

        QByteArray split = BinFileWriter::block(r, block(3, 10));
        // An end pattern directly followed by a start pattern looks like a real block boundary.
        // Neither half is a valid block then, and only the block of 11:00, with one sample, is
        // left.
        split.replace(54 + 5, 8, QByteArray("\xAB\xCD\xEF\xFF\xFF\xAA\xFE\xCD", 8));
        ScriptedPrompts prompts; // the block cut in two is told as damaged
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        StoreFixture g(2);
        QVERIFY(load(&g, split + BinFileWriter::block(r, block(1, 11))));
        QCOMPARE(g.data.rawTemperaturesSampleCountsAll, (QVector<int>{1}));
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray() << "No data in the raw temperatures file";
        QTest::newRow("unknown token")
            << QByteArray("\x01\x02\x03\x04\x05\x06", 6) << "Unknown start token, new file format revision?";
        // The length is given because the bytes contain a zero, at which a plain C string would
        // end. The start token is a known one here, so the reader gets as far as the revision
        // byte.
        QTest::newRow("unknown revision") << QByteArray("\xFF\xAA\xFE\xCD\x11\x00\x01", 7)
                                          << "Unknown revision number, new binary file format?";
        // A second start token that the reader accepts, with nothing after it: the failure is a
        // missing block, not an unknown token.
        QTest::newRow("token only") << QByteArray("\xFF\xEF\xCD\xAB", 4)
                                    << "Could not find a valid data block in the raw temperatures file";
        // One byte short at the end is enough to lose the only block. With nothing left to keep,
        // the load fails instead of warning about an incomplete end.
        QTest::newRow("every block bad") << BinFileWriter::block(BinFileWriter::R1_4, block(2)).chopped(1)
                                         << "Could not find a valid data block in the raw temperatures file";
    }

    void failures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        ScriptedPrompts prompts;
        StoreFixture f(2);
        // A failed load puts its reason into errorString and shows no prompt. The store and the
        // periods stay empty.
        QVERIFY(!load(&f, bytes));
        QCOMPARE(f.data.errorString, error);
        QVERIFY(f.data.dateTimesAll.isEmpty());
        QVERIFY(f.settings.periods.periods.isEmpty());
        VERIFY_PROMPTS_DONE(prompts);
    }

    void missingFileGivesTheSystemText()
    {
        ScriptedPrompts prompts;
        StoreFixture f(2);
        // The path lies in the fixture's own directory, where nothing was written under this name.
        QVERIFY(!f.loadPath(f.dir.filePath("missing.bin")));
        // Only this part is compared, as the text comes from the operating system.
        QVERIFY(f.data.errorString.contains("No such file", Qt::CaseInsensitive));
        QCOMPARE(f.data.numPositions, 0);
        VERIFY_PROMPTS_DONE(prompts);
    }

    // The autumn logger's second 02:30 (CET) follows its first (CEST): it is
    // the first block written twice only where it holds all of that block's
    // values, as many samples, each of them, and every header value. A
    // block that holds only some of them is the other pass's, an hour
    // later, its samples with it.
    void blockShowingTheReadingBefore_data()
    {
        QTest::addColumn<BinFileWriter::Block>("second");
        QTest::addColumn<bool>("writtenTwice");
        // The block of the first 02:30. Each row below changes one aspect of a copy of it.
        const BinFileWriter::Block first = autumnBlock(5);
        QTest::newRow("every value alike") << first << true;
        BinFileWriter::Block differs = first;
        // Starts at 1, so the first sample stays equal and a comparison that stops after it would
        // wrongly take the block for a repeat.
        for (int k = 1; k < AutumnRecords; ++k)
            differs.records[k][3] += 1.0f;
        QTest::newRow("the first sample alike, the later ones not") << differs << false;
        differs = first;
        differs.records[0][0] += 1.0f;
        QTest::newRow("the later samples alike, the first not") << differs << false;
        differs = first;
        // The last header value, so a comparison of the samples alone, or of only the first header
        // values, would miss it.
        differs.extras[4] += 1.0f;
        QTest::newRow("every sample alike, a header value not") << differs << false;
        differs = first;
        // The five samples left equal the first five of the other block; only the count tells them
        // apart.
        differs.records.resize(AutumnRecords / 2);
        QTest::newRow("the leading samples alike, fewer of them") << differs << false;
    }

    void blockShowingTheReadingBefore()
    {
        QFETCH(BinFileWriter::Block, second);
        QFETCH(bool, writtenTwice);
        // The clock readings mean these instants only in this zone, so it has to be set before the
        // load and before any local time is made.
        const LocalZone berlin("Europe/Berlin");
        // The index at which AutumnShown gives 02:30 for the second time.
        const int repeat = 6;
        QByteArray bytes;
        for (int i = 0; i < int(std::size(AutumnShown)); ++i)
            bytes += BinFileWriter::block(BinFileWriter::R1_6, i == repeat ? second : autumnBlock(i));
        ScriptedPrompts prompts;
        StoreFixture f(2);
        QVERIFY(load(&f, bytes));
        VERIFY_PROMPTS_DONE(prompts);
        QVector<qint64> expected, read;
        // A block written twice takes the instant of the block before it, 150 minutes after
        // midnight; a block of the second pass takes 210. The other indexes are the same in both
        // cases.
        for (int i = 0; i < int(std::size(AutumnWritten)); ++i)
            expected << AutumnMidnight.addSecs(60 * AutumnWritten[writtenTwice && i == repeat ? i - 1 : i])
                            .toMSecsSinceEpoch();
        // Compared as milliseconds since the epoch, because the clock reading 02:30 is the same
        // for both passes.
        for (const QDateTime& time : qAsConst(f.data.dateTimesAll))
            read << time.toMSecsSinceEpoch();
        QCOMPARE(read, expected);
        QCOMPARE(f.data.dateTimesAll.at(repeat).time(), QTime(2, 30));
        // The block's samples, a tenth of a second apart from its instant.
        const int firstSample = repeat * AutumnRecords;
        for (int k = 0; k < second.records.size(); ++k)
            QCOMPARE(f.data.rawTemperaturesDateTimesAll.at(firstSample + k).toMSecsSinceEpoch(),
                     expected.at(repeat) + 100 * k);
        verifyShapes(f.data);
    }

    void recordsRunPastMidnight()
    {
        // Three samples a second apart from 23:59:59 reach 00:00:01 of the next day. The list of
        // dates must then include 2 June, although no block starts on that day.
        BinFileWriter::Block b = block(3, 23);
        b.minute = 59;
        b.second = 59;
        StoreFixture f(2);
        QVERIFY(load(&f, BinFileWriter::block(BinFileWriter::R1_0123, b)));
        QCOMPARE(f.data.datesAll, (QList<QDate>{QDate(2020, 6, 1), QDate(2020, 6, 2)}));
        QCOMPARE(f.data.rawTemperaturesDateTimesAll.last(), QDateTime(QDate(2020, 6, 2), QTime(0, 0, 1)));
    }

    // A block written at a clock reading inside the hour that local clocks
    // skip is kept, taken at the offset before the gap.
    void blockInTheSpringForwardGap()
    {
        // Half past two on 29 March 2020, a reading that local clocks passed over; the other block
        // is written an hour earlier, at 01:30.
        BinFileWriter::Block gap = block(2, 2);
        gap.month = 3;
        gap.day = 29;
        gap.minute = 30;
        BinFileWriter::Block before = gap;
        before.hour = 1;
        StoreFixture f(2);
        QVERIFY(load(&f, BinFileWriter::block(BinFileWriter::R1_4, before) +
                             BinFileWriter::block(BinFileWriter::R1_4, gap)));
        const QDate day(2020, 3, 29);
        // Taken at the offset before the gap, 02:30 is one hour after 01:30, and the clock shows
        // 03:30 at that instant. The distance of 3600 seconds below agrees with that.
        QCOMPARE(f.data.dateTimesAll,
                 (QVector<QDateTime>{QDateTime(day, QTime(1, 30)), QDateTime(day, QTime(3, 30))}));
        QCOMPARE(f.data.secondsTimeLineAll, (QVector<double>{0, 3600}));
        QCOMPARE(f.data.rawTemperaturesDateTimesAll.last(), QDateTime(day, QTime(3, 30)).addMSecs(100));
        verifyShapes(f.data);
    }

    // Record times are exactly what addMSecs on the block time gives, across
    // daylight-saving changes too (the tests run in a zone that has them).
    void recordTimesAcrossDaylightSaving_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<bool>("direct");
        QTest::newRow("ordinary") << QDateTime(QDate(2020, 6, 1), QTime(10, 0)) << qint64(100) << true;
        // The fifth time lies 4 * 333 = 1332 ms after the start and so past midnight. A change of
        // date alone does not stop a run from being direct.
        QTest::newRow("before midnight")
            << QDateTime(QDate(2020, 6, 1), QTime(23, 59, 59)) << qint64(333) << true;
        // Starts two seconds before the clock jumps, so the third of the five times is the first
        // one after the change.
        QTest::newRow("spring forward")
            << QDateTime(QDate(2020, 3, 29), QTime(1, 59, 58)) << qint64(1000) << false;
        // The hour is added to 01:59:58, which occurs only once that night. That gives 02:59:58 of
        // the first pass without doubt, where the reading 02:59:58 itself would be ambiguous.
        QTest::newRow("fall back") << QDateTime(QDate(2020, 10, 25), QTime(1, 59, 58)).addSecs(3600)
                                   << qint64(1000) << false;
    }

    void recordTimesAcrossDaylightSaving()
    {
        QFETCH(QDateTime, start);
        QFETCH(qint64, step);
        QFETCH(bool, direct);
        const int count = 5;
        // Direct or not, write has to give the same times as addMSecs. This line only makes sure
        // that each row takes the path it is meant to test.
        QCOMPARE(LocalDateTimeRun::isDirect(start, step, count), direct);
        QVector<QDateTime> times;
        // write gets a bare pointer and a count, so the room for the times has to exist before the
        // call.
        times.resize(count);
        LocalDateTimeRun::write(times.data(), start, step, count);
        QCOMPARE(times.size(), count);
        for (int k = 0; k < count; ++k) {
            const QDateTime expected = start.addMSecs(k * step);
            // The same instant, clock reading and offset.
            QCOMPARE(times.at(k), expected);
            // QDateTime compares instants, so equal values can still differ in clock reading or
            // offset. Those are checked one by one.
            QCOMPARE(times.at(k).date(), expected.date());
            QCOMPARE(times.at(k).time(), expected.time());
            QCOMPARE(times.at(k).offsetFromUtc(), expected.offsetFromUtc());
        }
    }
};

CORVANE_TEST_MAIN(TestDataContainerRaw)
#include "tst_datacontainer_raw.moc"

/*
 * Feeds damaged input to the store's load in three ways: every prefix of seven sample files, a
 * hundred rounds of random edits on each of them, and two hundred files of random bytes. All of it
 * goes through loadAndVerify, which loads the bytes into a new store and hands the outcome to
 * verifyStore. The truncation and corruption tests share one data table. The generators start from
 * fixed or derived seeds instead of the clock.
 */
#include "BinFileWriter.h"
#include "DataContainer.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "StoreFixture.h"
#include "TestMain.h"

#include <QRandomGenerator>
#include <algorithm>
#include <numeric>

// Truncated, corrupted and random files: every load either fails with a text
// or leaves series whose shapes the calculation stages can rely on. Run under
// the sanitizers, this is where index walks past an end show up.
class TestDataContainerFuzz : public QObject
{
    Q_OBJECT

    static QByteArray fixture(const QString& name)
    {
        // A file that can't be read gives empty bytes, which truncatedFiles rejects before its
        // loop.
        QFile file(testDataPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QByteArray binary()
    {
        BinFileWriter::Block b;
        b.extras = {1, 2, 3, 4, 5};
        b.instrumentName = "Tree";
        b.serialNumber = "S1";
        for (int k = 0; k < 3; ++k)
            b.records.append({1.0f * k, 2.0f, 3.0f, 4.0f});
        QByteArray bytes;
        // Three blocks an hour apart, so a cut or an edit can hit one block and leave others
        // readable.
        for (int hour = 10; hour < 13; ++hour) {
            b.hour = hour;
            bytes += BinFileWriter::block(BinFileWriter::R1_6, b);
        }
        return bytes;
    }

    // The invariants of a loaded store.
    static void verifyStore(const DataContainer& d, bool loaded)
    {
        // The shapes of a failed store are not checked, only that it says why. A failed check
        // returns from this function alone: the failure is recorded and the caller's loop goes on.
        if (!loaded) {
            QVERIFY(!d.errorString.isEmpty());
            return;
        }
        const int n = d.dateTimesAll.size();
        QVERIFY(n >= 1);
        QCOMPARE(d.secondsTimeLineAll.size(), n);
        // Seconds are counted from the first reading, so the line starts at exactly zero.
        QCOMPARE(d.secondsTimeLineAll.first(), 0.0);
        QCOMPARE(d.additionalDataAll.size(), d.additionalDataNames.size());
        for (const QVector<double>& row : d.additionalDataAll)
            QCOMPARE(row.size(), n);
        // A layout gives the series it does not fill empty rows; a series it
        // fills has every row as long as the time line.
        for (const DataContainer::Series* series :
             {&d.rawVelocitiesAll, &d.symmetricDegreesAll, &d.asymmetricDegreesAll, &d.tdpDeltaTAll,
              &d.dynagageChannelsAll}) {
            // One row with values obliges the others. With n = 3, row sizes of 3 and 3 or of 0 and
            // 0 pass, but 3 and 0 fail.
            const bool filled = std::any_of(series->cbegin(), series->cend(),
                                            [](const QVector<double>& row) { return !row.isEmpty(); });
            for (const QVector<double>& row : *series)
                QCOMPARE(row.size(), filled ? n : 0);
        }
        for (const DataContainer::Series* series : {&d.symmetricDegreesAll, &d.tdpDeltaTAll})
            if (!series->isEmpty())
                QCOMPARE(series->size(), d.numPositions);
        // The counts have one entry per reading and add up to the number of raw samples. The
        // intact binary file has counts 3, 3 and 3 for nine samples.
        if (!d.rawTemperaturesSampleCountsAll.isEmpty()) {
            QCOMPARE(d.rawTemperaturesSampleCountsAll.size(), n);
            QCOMPARE(std::accumulate(d.rawTemperaturesSampleCountsAll.cbegin(),
                                     d.rawTemperaturesSampleCountsAll.cend(), 0),
                     d.rawTemperaturesDateTimesAll.size());
        }
    }

    static void loadAndVerify(int kind, const QString& name, const QByteArray& bytes)
    {
        ScriptedPrompts prompts; // answers the load box, if any
        // A new fixture for each load keeps the remains of one damaged file from hiding or causing
        // a failure in the next.
        StoreFixture f(kind, "HFD1");
        const bool loaded = f.load(name, bytes);
        verifyStore(f.data, loaded);
    }

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    void truncatedFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("meter") << 1 << "a.csv" << fixture("store_meter.csv");
        QTest::newRow("dynagage") << 3 << "a.csv" << fixture("store_dynagage.csv");
        QTest::newRow("tdp") << 4 << "a.csv" << fixture("store_tdp.csv");
        QTest::newRow("serial") << 1 << "a.csv" << fixture("store_serial.csv");
        QTest::newRow("hfd") << 0 << "a.csv" << fixture("store_hfd.csv");
        QTest::newRow("generic") << 0 << "a.csv" << fixture("store_generic.csv");
        QTest::newRow("binary") << 2 << "a.bin" << binary();
    }

    void truncatedFiles()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QVERIFY(!bytes.isEmpty());
        // The upper bound is included, so the whole file is loaded too; 100 bytes make 101 loads.
        for (int length = 0; length <= bytes.size(); ++length)
            loadAndVerify(kind, name, bytes.left(length));
    }

    void corruptedFiles()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // Rows with the same file name and kind, such as "meter" and "serial", start from the same
        // seed but edit different bytes.
        QRandomGenerator random(uint(qHash(name) ^ uint(kind)));
        // Besides separators, digits and the letters of "nan", the set has the bytes of the block
        // token patterns, so edits can damage or forge a block boundary.
        const char alphabet[] = ",;:/.\n\r\t \"'#0123456789-nNaAsSdDtT\xb0\xff\xaa\xfe\xcd\xab\xef";
        for (int round = 0; round < 100; ++round) {
            QByteArray changed = bytes;
            // The upper bound is excluded: one to five edits a round.
            const int changes = random.bounded(1, 6);
            // A removal can leave nothing, and then there is no position left to draw for the next
            // edit.
            for (int i = 0; i < changes && !changed.isEmpty(); ++i) {
                const int at = random.bounded(changed.size());
                switch (random.bounded(3)) {
                case 0:
                    // sizeof counts the terminating null, which the minus one keeps out of the
                    // draw.
                    changed[at] = alphabet[random.bounded(int(sizeof alphabet) - 1)];
                    break;
                case 1:
                    changed.remove(at, random.bounded(1, 8));
                    break;
                default:
                    // Copies 1 to 39 bytes from elsewhere in the file, fewer near its end, which
                    // can double a field, a line end or part of a block.
                    changed.insert(at, changed.mid(random.bounded(changed.size()), random.bounded(1, 40)));
                    break;
                }
            }
            loadAndVerify(kind, name, changed);
        }
    }

    // Qt Test finds a data function by the test's name plus "_data", so the shared table needs
    // this second name.
    void corruptedFiles_data() { truncatedFiles_data(); }

    void randomFiles()
    {
        QRandomGenerator random(42);
        for (int round = 0; round < 200; ++round) {
            QByteArray bytes(random.bounded(0, 400), '\0');
            for (char& c : bytes)
                c = char(random.bounded(256));
            // Random bytes would hardly ever begin with a start token and would be turned away at
            // once. This start, given to 50 of the 200 files, lets the reader get further; those
            // rounds are odd, so the files are named r.bin.
            if (round % 4 == 1)
                bytes.prepend("\xFF\xAA\xFE\xCD\x0F");
            // Kind and name repeat after five and two rounds, so all ten pairs occur, twenty times
            // each.
            loadAndVerify(round % 5, round % 2 ? "r.bin" : "r.csv", bytes);
        }
    }
};

CORVANE_TEST_MAIN(TestDataContainerFuzz)
#include "tst_datacontainer_fuzz.moc"

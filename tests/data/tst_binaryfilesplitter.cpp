#include "BinFileWriter.h"
#include "BinaryFileSplitter.h"
#include "DataContainer.h"
#include "File.h"
#include "FileSizeLimit.h"
#include "RawTemperatureFormat.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <cstring>

namespace
{
constexpr qint64 MiB = 1048576;

// Temperatures whose scrambled record begins with `token`: sample data that
// holds the bytes of a block start.
QByteArray recordHoldingToken(const QByteArray& token)
{
    const char* key = RawTemperatureFormat::RecordKey;
    // The float's top byte 0x41 keeps it a plain temperature (8 to 16 degrees).
    const quint8 k = quint8(token[3]) ^ quint8(key[3]) ^ 0x41;
    quint32 bits = 0;
    for (int j = 0; j < 4; ++j)
        bits |= quint32(quint8(token[j]) ^ quint8(key[j]) ^ k) << (8 * j);
    float value;
    std::memcpy(&value, &bits, 4);
    const QByteArray record = BinFileWriter::record({value, 20.0f, 19.5f, 20.5f}, k);
    return record;
}

// A file of about `bytes` bytes: blocks of 150 records ten minutes apart,
// every block's third record holding the block start token.
QByteArray rawFile(BinFileWriter::Revision revision, qint64 bytes)
{
    const QByteArray token = revision == BinFileWriter::R1_0123 ? QByteArray("\xFF\xEF\xCD\xAB", 4)
                                                                : QByteArray("\xFF\xAA\xFE\xCD", 4);
    const QByteArray tokenRecord = recordHoldingToken(token);
    BinFileWriter::Block b;
    b.instrumentName = "Oak";
    b.serialNumber = "SN42";
    b.extras = {3.6f, 12.5f, 1.5f, 21.25f, 40.0f};
    for (int i = 0; i < 150; ++i)
        b.records.append({20.0f + i * 0.01f, 20.1f, 19.9f, 20.0f});
    const int recordsOffset =
        RawTemperatureFormat::layout(RawTemperatureFormat::Revision(int(revision))).recordsOffset;
    QByteArray file;
    file.reserve(bytes + 4096);
    QDateTime time(QDate(2020, 6, 1), QTime(0, 0));
    while (file.size() < bytes) {
        b.year = time.date().year();
        b.month = time.date().month();
        b.day = time.date().day();
        b.hour = time.time().hour();
        b.minute = time.time().minute();
        QByteArray block = BinFileWriter::block(revision, b);
        block.replace(recordsOffset + 2 * RawTemperatureFormat::RecordSize, RawTemperatureFormat::RecordSize,
                      tokenRecord);
        file += block;
        time = time.addSecs(600);
    }
    return file;
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    BinFileWriter::write(path, bytes);
    return path;
}

QByteArray read(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
} // namespace

// Splitting large binary raw-temperature files into parts the reader takes.
class TestBinaryFileSplitter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RecordingProgress::install(); }
    void cleanupTestCase() { RecordingProgress::uninstall(); }

    void partCount_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("partSize");
        QTest::addColumn<int>("parts");
        // Rounded up: the rest of a file after its whole parts is a part of its own.
        QTest::newRow("25.3 units in parts of 5") << qint64(25.3 * MiB) << 5 << 6;
        QTest::newRow("30 in 10") << 30 * MiB << 10 << 3;
        QTest::newRow("a byte over 30 in 10") << 30 * MiB + 1 << 10 << 4;
        QTest::newRow("10.9 in 10") << qint64(10.9 * MiB) << 10 << 2;
        QTest::newRow("1.53 in 1") << qint64(1.53 * MiB) << 1 << 2;
        QTest::newRow("2.56 in 1") << qint64(2.56 * MiB) << 1 << 3;
        QTest::newRow("0.5 in 1") << MiB / 2 << 1 << 1;
        QTest::newRow("100 in 1") << 100 * MiB << 1 << 100;
        QTest::newRow("empty") << qint64(0) << 1 << 0;
    }

    void partCount()
    {
        QFETCH(qint64, size);
        QFETCH(int, partSize);
        QFETCH(int, parts);
        QCOMPARE(BinaryFileSplitter::partCount(size, partSize), parts);
    }

    void partPath_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("part");
        QTest::newRow("capital suffix") << "/data/Log.BIN"
                                        << "/data/Log_part2.bin";
        QTest::newRow("folder named .bin") << "/x.bin.d/Log.bin"
                                           << "/x.bin.d/Log_part2.bin";
        QTest::newRow("suffix once only") << "/data/a.bin.bin"
                                          << "/data/a.bin_part2.bin";
        QTest::newRow(".bin inside the name") << "/data/my.binary.bin"
                                              << "/data/my.binary_part2.bin";
    }

    void partPath()
    {
        QFETCH(QString, input);
        QFETCH(QString, part);
        QCOMPARE(BinaryFileSplitter::partPath(input, 2), part);
    }

    // Parts begin at real block starts, join to the input and load.
    void splitEveryRevision_data()
    {
        QTest::addColumn<int>("revision");
        QTest::newRow("R1-0123") << int(BinFileWriter::R1_0123);
        QTest::newRow("R1-4") << int(BinFileWriter::R1_4);
        QTest::newRow("R1-5") << int(BinFileWriter::R1_5);
        QTest::newRow("R1-6") << int(BinFileWriter::R1_6);
    }

    void splitEveryRevision()
    {
        QFETCH(int, revision);
        QTemporaryDir dir;
        const QByteArray bytes = rawFile(BinFileWriter::Revision(revision), qint64(10.3 * MiB));
        const QString path = write(dir, "Log.BIN", bytes);
        BinaryFileSplitter splitter(path);
        QList<int> progress;
        QCOMPARE(splitter.split(2, [&](int part, int parts) { progress << part * 100 + parts; }),
                 BinaryFileSplitter::Status::Done);
        // 10.3 units in parts of 2: five whole parts and the rest.
        QCOMPARE(splitter.partsWritten(), 6);
        QCOMPARE(progress, (QList<int>{106, 206, 306, 406, 506, 606}));
        QByteArray joined;
        const QByteArray head = bytes.left(revision == BinFileWriter::R1_0123 ? 4 : 5);
        const qint64 blockSize = 150 * 17 + 200;
        for (int k = 1; k <= 6; ++k) {
            const QByteArray part = read(dir.filePath(QString("Log_part%1.bin").arg(k)));
            QVERIFY(part.startsWith(head));
            QVERIFY(part.endsWith(RawTemperatureFormat::endToken()));
            // Each cut lies at the first block start at or after its mark, so
            // no part is larger than asked by more than a block.
            if (k > 1) {
                const qint64 mark = (k - 1) * 2 * MiB;
                QVERIFY(joined.size() >= mark);
                QVERIFY(joined.size() - mark < blockSize);
            }
            QVERIFY(part.size() < 2 * MiB + blockSize);
            joined += part;
        }
        QCOMPARE(joined.size(), bytes.size());
        QVERIFY(joined == bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 7);

        // The first and the last part read like any file of the kind.
        for (int k : {1, 6}) {
            ScriptedPrompts prompts;
            File file(dir.filePath(QString("Log_part%1.bin").arg(k)));
            QVERIFY(file.load());
            QCOMPARE(file.sensorNames.size(), 1);
            const DataContainer* data = file.sensorData(file.sensorNames.first());
            QVERIFY(data);
            QVERIFY(data->dateTimesAll.size() > 100);
            VERIFY_PROMPTS_DONE(prompts);
        }
    }

    // Parts of 1 unit: a file under two units is split too, and the rest of
    // the file after the whole parts is a part of its own, not added to the last.
    void splitsIntoPartsOfAboutTheSizeAsked_data()
    {
        QTest::addColumn<double>("units");
        QTest::addColumn<int>("parts");
        QTest::newRow("1.53 units") << 1.53 << 2;
        QTest::newRow("2.56 units") << 2.56 << 3;
    }

    void splitsIntoPartsOfAboutTheSizeAsked()
    {
        QFETCH(double, units);
        QFETCH(int, parts);
        QTemporaryDir dir;
        const QByteArray bytes = rawFile(BinFileWriter::R1_5, qint64(units * MiB));
        const QString path = write(dir, "raw.bin", bytes);
        BinaryFileSplitter splitter(path);
        QCOMPARE(splitter.split(1), BinaryFileSplitter::Status::Done);
        QCOMPARE(splitter.partsWritten(), parts);
        qint64 total = 0;
        for (int k = 1; k <= parts; ++k) {
            const qint64 size = read(BinaryFileSplitter::partPath(path, k)).size();
            QVERIFY2(size < MiB + 150 * 17 + 200, qPrintable(QString::number(size)));
            total += size;
        }
        QCOMPARE(total, qint64(bytes.size()));
    }

    // An end and a start token inside sample data are no block start: the
    // block they seem to open has no sound end.
    void falseBlockStartInSampleData()
    {
        QTemporaryDir dir;
        QByteArray bytes = rawFile(BinFileWriter::R1_5, 3 * MiB);
        const int records = RawTemperatureFormat::layout(RawTemperatureFormat::Revision::R1_5).recordsOffset;
        const qint64 blockSize = RawTemperatureFormat::blockSize(RawTemperatureFormat::Revision::R1_5, 150);
        // Right after the cut mark, inside a block's records.
        const qint64 block = MiB / blockSize + 1;
        const qint64 at = block * blockSize + records + 20 * 17 + 1;
        bytes.replace(at, 9, QByteArray("\xAB\xCD\xEF\xFF\xFF\xAA\xFE\xCD\x0F", 9));
        const QString path = write(dir, "raw.bin", bytes);
        BinaryFileSplitter splitter(path);
        QCOMPARE(splitter.split(1), BinaryFileSplitter::Status::Done);
        const QByteArray second = read(dir.filePath("raw_part2.bin"));
        QCOMPARE(read(dir.filePath("raw_part1.bin")).size() % blockSize, 0);
        QVERIFY(second.startsWith("\xFF\xAA\xFE\xCD\x0F"));
        QCOMPARE(second.size() % blockSize, 0);
    }

    // No block start after a cut mark: that part runs to the end and no
    // empty part is written.
    void noBlockStartAfterTheMark()
    {
        QTemporaryDir dir;
        QByteArray bytes = rawFile(BinFileWriter::R1_4, MiB / 2);
        bytes += QByteArray(3 * MiB, '\x11'); // damage: no block follows
        const QString path = write(dir, "raw.bin", bytes);
        BinaryFileSplitter splitter(path);
        QCOMPARE(splitter.split(1), BinaryFileSplitter::Status::Done);
        QCOMPARE(splitter.partsWritten(), 1);
        QCOMPARE(read(dir.filePath("raw_part1.bin")), bytes);
        QVERIFY(!QFile::exists(dir.filePath("raw_part2.bin")));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::newRow("no token") << QByteArray(2 * MiB, 'x') << int(BinaryFileSplitter::Status::Invalid);
        QTest::newRow("under four bytes")
            << QByteArray("\xFF\xEF", 2) << int(BinaryFileSplitter::Status::Invalid);
        QTest::newRow("small") << QByteArray("\xFF\xEF\xCD\xAB", 4) + QByteArray(MiB / 2, 'x')
                               << int(BinaryFileSplitter::Status::NotNeeded);
    }

    void refusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QTemporaryDir dir;
        BinaryFileSplitter missing(dir.filePath("missing.bin"));
        QCOMPARE(missing.split(1), BinaryFileSplitter::Status::Missing);
        const QString path = write(dir, "raw.bin", bytes);
        BinaryFileSplitter splitter(path);
        QCOMPARE(int(splitter.split(1)), status);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"raw.bin"});
    }

    // Parts of an earlier split are replaced; a part that cannot be created is reported.
    void outputs()
    {
        QTemporaryDir dir;
        const QByteArray bytes = rawFile(BinFileWriter::R1_6, 2 * MiB + MiB / 2);
        const QString path = write(dir, "raw.bin", bytes);
        write(dir, "raw_part1.bin", "old");
        BinaryFileSplitter splitter(path);
        QCOMPARE(splitter.split(1), BinaryFileSplitter::Status::Done);
        QCOMPARE(splitter.partsWritten(), 3);
        QVERIFY(read(dir.filePath("raw_part1.bin")).size() > MiB);

        // A folder where a part should go: that part cannot be created.
        QVERIFY(QDir(dir.path()).mkdir("blocked"));
        const QString blockedInput = dir.filePath("blocked/raw.bin");
        QVERIFY(QFile::copy(path, blockedInput));
        QVERIFY(QDir(dir.path()).mkdir("blocked/raw_part2.bin"));
        BinaryFileSplitter blocked(blockedInput);
        QCOMPARE(blocked.split(1), BinaryFileSplitter::Status::OutputFailed);
        // Found before any part is written.
        QCOMPARE(blocked.partsWritten(), 0);
        QVERIFY(!QFile::exists(dir.filePath("blocked/raw_part1.bin")));
        QCOMPARE(blocked.failedPath(), dir.filePath("blocked/raw_part2.bin"));
    }

    // A part that fails part-way is never put in place: an earlier part at
    // its path stays byte for byte and nothing is left beside it. A full
    // disk is the part's failure, with the system's reason, even where the
    // disk took part of a write past the toolkit's buffer without an error;
    // an input cut short while a part is copied is the input's.
    void failedPartKeepsEarlierPart_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failed"); // file name
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("a full disk in a part")
            << "full" << int(BinaryFileSplitter::Status::WriteFailed) << "raw_part1.bin"
            << FileSizeLimit::reason() << QStringList{"raw.bin", "raw_part1.bin", "raw_part2.bin"};
        QTest::newRow("the input cut short in a part")
            << "cut" << int(BinaryFileSplitter::Status::ReadFailed) << "raw.bin"
            << "The file was cut short while it was read"
            << QStringList{"raw.bin", "raw_part1.bin", "raw_part2.bin"};
    }

    void failedPartKeepsEarlierPart()
    {
        QFETCH(QString, fault);
        QFETCH(int, status);
        QFETCH(QString, failed);
        QFETCH(QString, reason);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        const QByteArray bytes = rawFile(BinFileWriter::R1_6, 2 * MiB + MiB / 2);
        const QString path = write(dir, "raw.bin", bytes);
        const QByteArray earlier1 = "earlier part 1", earlier2 = "earlier part 2";
        write(dir, "raw_part1.bin", earlier1);
        write(dir, "raw_part2.bin", earlier2);
        BinaryFileSplitter splitter(path);
        BinaryFileSplitter::Status result;
        if (fault == "full") {
            const FileSizeLimit limit(MiB / 2);
            result = splitter.split(1);
        } else {
            result = splitter.split(1, [&](int part, int) {
                if (part == 2)
                    QFile::resize(path, MiB + MiB / 4);
            });
        }
        QCOMPARE(int(result), status);
        QCOMPARE(splitter.failedPath(), dir.filePath(failed));
        QCOMPARE(splitter.errorString(), reason);
        if (fault == "full")
            QVERIFY(read(dir.filePath("raw_part1.bin")) == earlier1);
        else
            QVERIFY(read(dir.filePath("raw_part1.bin")) ==
                    bytes.left(read(dir.filePath("raw_part1.bin")).size()));
        QVERIFY(read(dir.filePath("raw_part2.bin")) == earlier2);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), files);
    }
};

CORVANE_TEST_MAIN(TestBinaryFileSplitter)
#include "tst_binaryfilesplitter.moc"

// An output written in place, where its folder takes no new file beside it:
// what takes the file's place between the look and the open is never
// written as the file, nor written back over, and a file whose bytes could
// not be kept is never left empty without a word.
#include "FailingRead.h"
#include "FileSizeLimit.h"
#include "LockedFolder.h"
#include "OutputFile.h"
#include "RegularFile.h"
#include "TestMain.h"
#include "UserWithoutRoot.h"
#include "WatchedPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace
{
// Does what a test asks just after the file at its path was kept.
class SwappedOutputFile : public OutputFile
{
public:
    using OutputFile::OutputFile;
    std::function<void()> afterKept;

protected:
    bool keepOldBytes() override
    {
        const bool kept = OutputFile::keepOldBytes();
        if (afterKept)
            afterKept();
        return kept;
    }
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestOutputFile : public QObject
{
    Q_OBJECT

private slots:
    // Run as a user without root, who cannot make a file in the folder.
    void somethingElseTakesThePlace_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("another file") << "file";
    }

    void somethingElseTakesThePlace()
    {
        RUN_AS_USER_WITHOUT_ROOT();
        QFETCH(QString, what);
        QTemporaryDir dir;
        const QString folder = dir.filePath("locked");
        LockedFolder locked(folder, "out.csv", 100);
        QVERIFY(locked.ready());
        const QString path = locked.filePath();

        std::unique_ptr<WatchedPipe> pipe;
        SwappedOutputFile file(path);
        file.afterKept = [&] {
            locked.unlocked([&] {
                QFile::rename(path, folder + "/moved.csv");
                if (what == "pipe") {
                    pipe.reset(new WatchedPipe(path));
                } else {
                    QFile other(path);
                    if (other.open(QIODevice::WriteOnly))
                        other.write("another\n");
                }
            });
        };
        QString error;
        const bool opened = RegularFile::openForWriting(&file, &error);
        // The kept file was moved aside whole.
        QCOMPARE(contents(folder + "/moved.csv"), locked.earlier());
        if (what == "pipe") {
            QVERIFY(pipe && pipe->made());
            QVERIFY2(!opened, "a pipe was taken for the file");
            QCOMPARE(error, RegularFile::notRegularText());
            return;
        }
        // Opened in place, the other file was emptied: the bytes kept were
        // not its own, and a failure says that it is now incomplete.
        QVERIFY(opened);
        file.write("part of the output\n");
        QVERIFY(!RegularFile::commit(&file, &error, false));
        QCOMPARE(error, QString("The file could not be written whole.\nThe file is now incomplete: what it "
                                "held before could not be written back"));
        QCOMPARE(contents(path), QByteArray("part of the output\n"));
    }

    // The file at the path cannot be kept before it is written in place
    // (the user may write it but not read it, or the read fails): a failed
    // write cannot put the old bytes back, so the file holds what was
    // written, never nothing, and the failure says that it is incomplete.
    // Run as a user without root, who cannot make a file in the folder.
    void oldBytesThatCannotBeKept_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("not readable") << "mode";
        QTest::newRow("the read fails") << "read";
    }

    void oldBytesThatCannotBeKept()
    {
        RUN_AS_USER_WITHOUT_ROOT();
        QFETCH(QString, why);
        QTemporaryDir dir;
        LockedFolder locked(dir.filePath("locked"), "out.csv", 100);
        QVERIFY(locked.ready());
        const QString path = locked.filePath();
        const auto writeOnly = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        std::unique_ptr<FailingRead> failing;
        if (why == "mode")
            QVERIFY(QFile::setPermissions(path, writeOnly));
        else
            failing.reset(new FailingRead(path, 0));
        QString error;
        {
            OutputFile file(path);
            QVERIFY(RegularFile::openForWriting(&file, &error));
            file.write("part of the output\n");
            QVERIFY(!RegularFile::commit(&file, &error, false));
        }
        failing.reset();
        QCOMPARE(error, QString("The file could not be written whole.\nThe file is now incomplete: what it "
                                "held before could not be written back"));
        QVERIFY(QFile::setPermissions(path, writeOnly | QFileDevice::ReadOwner));
        QCOMPARE(contents(path), QByteArray("part of the output\n"));
    }

    // A write in place that fails (the disk fills part-way) gives the
    // earlier file back whole and byte for byte, however large it is,
    // larger or smaller than what was written. Run as a user without root,
    // who cannot make a file in the folder.
    void earlierFileWrittenBackWhole_data()
    {
        QTest::addColumn<int>("earlierBytes");
        QTest::addColumn<int>("writtenBytes");
        QTest::addColumn<int>("room"); // on the disk while the output is written
        QTest::newRow("100,000 bytes over 40,000 that did not fit") << 100000 << 40000 << 30000;
        QTest::newRow("10,000 bytes over 40,000 that did not fit") << 10000 << 40000 << 30000;
        QTest::newRow("a million bytes, the first write refused") << 1000000 << 40000 << 0;
    }

    void earlierFileWrittenBackWhole()
    {
        RUN_AS_USER_WITHOUT_ROOT();
        QFETCH(int, earlierBytes);
        QFETCH(int, writtenBytes);
        QFETCH(int, room);
        QTemporaryDir dir;
        LockedFolder locked(dir.filePath("locked"), "out.csv", earlierBytes);
        QVERIFY(locked.ready());
        QCOMPARE(locked.earlier().size(), earlierBytes);
        const QString path = locked.filePath();
        QString error;
        {
            OutputFile file(path);
            QVERIFY(RegularFile::openForWriting(&file, &error));
            {
                // The room comes back before the earlier bytes are written back.
                const FileSizeLimit limit{rlim_t(room)};
                file.write(QByteArray(writtenBytes, 'x'));
                file.flush();
            }
            QVERIFY(!RegularFile::commit(&file, &error, false));
            QVERIFY(!file.leftIncomplete());
        }
        QVERIFY2(!error.contains("incomplete"), qPrintable(error));
        QVERIFY(contents(path) == locked.earlier());
        QCOMPARE(QDir(dir.filePath("locked")).entryList(QDir::Files), QStringList{"out.csv"});
    }
};

CORVANE_TEST_MAIN(TestOutputFile)
#include "tst_outputfile.moc"

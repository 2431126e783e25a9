// Data files named by a project, as found on disk: what is at the path, the
// folders it lies in and how long its lines are decide nothing but what the
// load tells the user.
#include "BinFileWriter.h"
#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "NonQeltTextReader.h"
#include "RecordingProgress.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"
#include "TextLineReader.h"
#include "WatchedPipe.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace
{
const QByteArray LoggerText =
    "Time\tStem\n1/6/2020 10:00:00\t3.0\n1/6/2020 10:10:00\t3.2\n1/6/2020 10:20:00\t3.4\n";

// Reads a project's list of files naming `path` alone, as opening the project does.
bool openProject(const QString& path)
{
    QByteArray text =
        ("<Files>\n<File FileName=\"" + path.toHtmlEscaped() + "\">\n</File>\n</Files>\n").toUtf8();
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    return Files::instance()->parse(&buffer);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A socket bound at `path`, closed when the test ends.
class BoundSocket
{
public:
    explicit BoundSocket(const QString& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path) - 1);
        m_bound = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~BoundSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isBound() const { return m_bound; }

private:
    int m_fd;
    bool m_bound = false;
};
} // namespace

class TestFilesOutside : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { RecordingProgress::install(); }

    void cleanup()
    {
        Files::instance()->init();
        Files::instance()->releaseDropped();
    }

    // A device could be read for ever (or grow a line until memory runs
    // out), a pipe would hold the open until something writes to it: such a
    // path is refused without being opened, and the project keeps the entry.
    void onlyARegularFileIsOpened_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("name");
        QTest::newRow("device") << "device"
                                << "/dev/zero";
        QTest::newRow("link to a device, as raw temperatures") << "link"
                                                               << "zero.bin";
        QTest::newRow("pipe") << "pipe"
                              << "logger.csv";
        QTest::newRow("socket") << "socket"
                                << "socket.csv";
        QTest::newRow("folder") << "folder"
                                << "downloads.csv";
    }

    void onlyARegularFileIsOpened()
    {
        QFETCH(QString, what);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = name.startsWith('/') ? name : dir.filePath(name);
        std::unique_ptr<BoundSocket> socket;
        if (what == "device" && !QFileInfo::exists(path))
            QSKIP("no /dev/zero here");
        if (what == "link")
            QVERIFY(QFile::link("/dev/zero", path));
        std::unique_ptr<WatchedPipe> pipe;
        if (what == "pipe") {
            pipe.reset(new WatchedPipe(path));
            QVERIFY(pipe->made());
        }
        if (what == "socket") {
            socket.reset(new BoundSocket(path));
            QVERIFY(socket->isBound());
        }
        if (what == "folder")
            QVERIFY(QDir(dir.path()).mkdir(name));
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Critical, "Problem loading data file");
        QVERIFY(openProject(path));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().last().text,
                 "Unable to open:\n" + path +
                     "\nError: Not a regular file (a folder, a device, a pipe or a socket holds no data)");
        QCOMPARE(Files::instance()->fileNames(), QStringList{path});
        QVERIFY(Files::instance()->file(path)->sensorNames.isEmpty());
        if (pipe)
            QVERIFY2(!pipe->opened(), "the load waited on the pipe");
    }

    // Only the file name's own suffix chooses the reader, in any case.
    void readerFollowsTheFileNamesOwnSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("sensors");
        const QStringList raw{"Oak (SN42)"};
        QTest::newRow("raw file in a folder named like text") << "downloads.csv/walnut.bin"
                                                              << "raw" << raw;
        QTest::newRow("raw file in a folder with a text suffix inside") << "site.CSV.backup/walnut.bin"
                                                                        << "raw" << raw;
        QTest::newRow("raw file renamed with a text suffix typed") << "walnut.csv.bin"
                                                                   << "raw" << raw;
        QTest::newRow("raw file, upper case") << "site.CSV.backup/WALNUT.BIN"
                                              << "raw" << raw;
        QTest::newRow("text file in a folder named like raw") << "raw.bin/meter.Csv"
                                                              << "meter" << QStringList{"Tree 7 (12345)"};
        QTest::newRow("another logger's file in a folder named like text") << "export.csv/logger.txt"
                                                                           << "logger" << QStringList();
    }

    void readerFollowsTheFileNamesOwnSuffix()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(QStringList, sensors);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        if (content == "raw")
            QVERIFY(BinFileWriter::write(path, BinFileWriter::twoRecords()));
        else if (content == "meter")
            QVERIFY(QFile::copy(testDataPath("files_meter.csv"), path));
        else
            QVERIFY(writeFile(path, LoggerText));
        ScriptedPrompts prompts;
        QVERIFY(openProject(path));
        VERIFY_PROMPTS_DONE(prompts);
        const File* file = Files::instance()->file(path);
        QVERIFY(file);
        QCOMPARE(file->sensorNames, sensors);
        // Two blocks of raw temperatures, three rows of the meter.
        for (const DataContainer* data : file->sensorDataList)
            QCOMPARE(data->dateTimesAll.size(), content == "raw" ? 2 : 3);
        if (content == "logger") {
            QCOMPARE(file->columnTitles, QStringList{"Stem"});
            QCOMPARE(file->dateTimes.size(), 3);
        }
    }

    // A line longer than any logger writes is damaged: left out, and said so
    // once with its number among the load's messages; the lines around it
    // load. The last line of a file is no different, with or without a line
    // break after it.
    void overlongLineIsSkippedAndReported_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("lineNumber");
        QTest::addColumn<bool>("finalBreak");
        QTest::newRow("instrument text") << "files_meter.csv" << 8 << true;
        QTest::newRow("instrument text, last line") << "files_meter.csv" << 10 << true;
        QTest::newRow("instrument text, last line without a break") << "files_meter.csv" << 10 << false;
        QTest::newRow("another logger's text") << "logger.txt" << 3 << true;
        QTest::newRow("another logger's text, last line") << "logger.txt" << 5 << true;
        QTest::newRow("another logger's text, last line without a break") << "logger.txt" << 5 << false;
    }

    void overlongLineIsSkippedAndReported()
    {
        QFETCH(QString, fixture);
        QFETCH(int, lineNumber);
        QFETCH(bool, finalBreak);
        QByteArray text = LoggerText;
        if (fixture.endsWith(".csv")) {
            QFile source(testDataPath(fixture));
            QVERIFY(source.open(QIODevice::ReadOnly));
            text = source.readAll();
        }
        QVERIFY(text.endsWith('\n'));
        text.chop(1);
        QList<QByteArray> lines = text.split('\n');
        lines.insert(lineNumber - 1, QByteArray(TextLineReader::MaxLineLength + 1, '7'));
        const QString path = m_dir.filePath(QFileInfo(fixture).fileName());
        QVERIFY(writeFile(path, lines.join('\n') + (finalBreak ? "\n" : "")));
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Warning, "Load data file");
        QVERIFY(openProject(path));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.records().last().text,
                 "Problem loading data file\n" + path +
                     "\nSome data lines could not be processed\n(see details for more information).");
        QCOMPARE(prompts.records().last().details,
                 "Line " + QString::number(lineNumber) + ": Longer than 4 MB, line skipped\n");
        const File* file = Files::instance()->file(path);
        if (fixture.endsWith(".csv")) {
            QCOMPARE(file->sensorDataList.first()->dateTimesAll.size(), 3);
            return;
        }
        QCOMPARE(file->dateTimes.size(), 3);
        // The import preview shows the line as an empty row, the rows below in their places.
        File preview(path);
        NonQeltTextReader::preview(&preview);
        QCOMPARE(preview.previewLines.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(preview.previewLines.at(i), i == lineNumber - 1 ? QString() : QString(lines.at(i)));
    }
};

CORVANE_TEST_MAIN(TestFilesOutside)
#include "tst_files_outside.moc"

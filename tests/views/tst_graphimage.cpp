// The written image of a graph: what stood at its path is left alone when
// the image cannot be put there whole.
#define QT_STATICPLUGIN

#include "FileSizeLimit.h"
#include "GraphImage.h"
#include "TestMain.h"
#include "WatchedPipe.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QTemporaryDir>
#include <QtPlugin>

#include <functional>
#include <memory>

namespace
{
// Called with the path an image of the "taken" format is being written to,
// while it is written.
std::function<void(const QString&)> whileWritten;

// Writes a few bytes for an image, doing first what the test asks while an
// image is written.
class TakingHandler : public QImageIOHandler
{
public:
    bool canRead() const override { return false; }
    bool read(QImage*) override { return false; }
    bool write(const QImage&) override
    {
        if (whileWritten)
            whileWritten(qobject_cast<QFileDevice*>(device())->fileName());
        return device()->write("image", 5) == 5;
    }
};
} // namespace

class TakingImageFormat : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "takingimageformat.json")

public:
    Capabilities capabilities(QIODevice*, const QByteArray& format) const override
    {
        return format == "taken" ? CanWrite : Capabilities();
    }
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        auto* handler = new TakingHandler;
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

Q_IMPORT_PLUGIN(TakingImageFormat)

class TestGraphImage : public QObject
{
    Q_OBJECT

private slots:
    // A small image fits in the toolkit's buffer: the disk's refusal comes
    // only when the file is flushed before it is put in place. A pipe put
    // at the path while the image is written is never replaced.
    void failureLeavesThePathAlone_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("side"); // of a square image of noise, which packs to about its size
        QTest::addColumn<int>("room"); // the bytes a file may hold
        QTest::newRow("a small image over an earlier file on a full disk")
            << "full"
            << "graph.png" << FileSizeLimit::reason() << 8 << 0;
        // The disk fills while the toolkit's buffer holds part of the image.
        for (const char* format : {"png", "bmp", "jpg"})
            QTest::addRow("an image past the buffer over an earlier file, %s", format)
                << "full" << QString("graph.") + format << FileSizeLimit::reason() << 200 << 20000;
        QTest::newRow("a pipe taking the image's place")
            << "pipe"
            << "graph.taken"
            << "Not a regular file (a folder, a device, a pipe or a socket holds no data)" << 8 << 0;
    }

    void failureLeavesThePathAlone()
    {
        QFETCH(QString, fault);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QFETCH(int, side);
        QFETCH(int, room);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray earlier = fault == "full" ? placeEarlierFile(path) : QByteArray();
        std::unique_ptr<WatchedPipe> pipe;
        whileWritten = [&](const QString& at) { pipe.reset(new WatchedPipe(at)); };
        QImage image(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.setPixel(x, y,
                               qRgb((x * 37 + y * 91) % 256, (x * y * 13) % 256, (x * 71 ^ y * 29) % 256));
        QString error;
        bool written;
        {
            const std::unique_ptr<FileSizeLimit> limit(fault == "full" ? new FileSizeLimit(rlim_t(room))
                                                                       : nullptr);
            written = GraphImage::write(image, path, &error);
        }
        whileWritten = nullptr;
        QVERIFY(!written);
        QCOMPARE(error, reason);
        if (fault == "full") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly) && file.readAll() == earlier);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
        } else {
            QVERIFY(pipe && pipe->made());
            QVERIFY2(!pipe->opened(), "the image waited for a reader");
            QVERIFY(QFileInfo::exists(path) && !QFileInfo(path).isFile());
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        }
    }
};

CORVANE_TEST_MAIN(TestGraphImage)
#include "tst_graphimage.moc"

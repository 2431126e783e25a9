#include "FuzzSupport.h"

#include "Progress.h"
#include "Prompts.h"
#include "QuietPrompts.h"
#include "SilentProgress.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

namespace
{
void quiet(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg)
        std::abort();
}

QTemporaryDir* folder = nullptr;
} // namespace

// Outside any namespace: the macro declares the resource's function where it stands.
static void initResources()
{
    Q_INIT_RESOURCE(corvane);
}

void FuzzSupport::init()
{
    if (folder)
        return;
    folder = new QTemporaryDir;
    // Settings and documents of a fuzzed run stay in its own folder.
    qputenv("HOME", folder->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder->path() + "/config").toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    static int argc = 1;
    static char name[] = "corvane-fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    initResources();
    QCoreApplication::setOrganizationName("Qelt / Brenvik");
    QCoreApplication::setApplicationName("Corvane");
    // A fuzzed run asks no server for versions.
    QSettings().setValue("UpdateCheck/Enabled", false);
    Prompts::setInstance(new QuietPrompts);
    Progress::setFactory([]() -> Progress* { return new SilentProgress; });
}

QString FuzzSupport::writeInput(const QByteArray& bytes, const QString& name)
{
    init();
    const QString path = folder->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

QByteArray FuzzSupport::bytes(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
}

void FuzzSupport::splitFirstLine(const QByteArray& input, QByteArray* first, QByteArray* rest)
{
    const int end = input.indexOf('\n');
    *first = end < 0 ? input : input.left(end);
    *rest = end < 0 ? QByteArray() : input.mid(end + 1);
}

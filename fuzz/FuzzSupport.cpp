/*
 * Prepares a Qt application that runs without a visible window, turns input bytes into files and
 * drives the widgets. init() creates the temporary folder that writeInput() uses; writeInput()
 * calls init() itself, so the order matters only to code that needs the application earlier.
 * paintSensor() combines moduleButtons() and paint() to visit a sensor's pages.
 */
#include "FuzzSupport.h"

#include "CentralWidget.h"
#include "File.h"
#include "MainWindow.h"
#include "OfflinePlatform.h"
#include "Progress.h"
#include "Prompts.h"
#include "QuietPrompts.h"
#include "SilentProgress.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>

namespace
{
// A fatal message still aborts, which a fuzzer notices as a crash; all other messages are dropped.
void quiet(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg)
        std::abort();
}

// Null until init() has run, so it also marks that the setup is done. It is not deleted, which
// keeps the folder usable until the process ends.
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
    // Has to be set before the QApplication is constructed, which reads it to pick its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    // QApplication keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "corvane-fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    initResources();
    QCoreApplication::setOrganizationName("Qelt / Brenvik");
    QCoreApplication::setApplicationName("Corvane");
    // A fuzzed run asks no server for versions, whatever its settings file says.
    Platform::setInstance(new OfflinePlatform);
    Prompts::setInstance(new QuietPrompts);
    Progress::setFactory([]() -> Progress* { return new SilentProgress; });
}

QString FuzzSupport::writeInput(const QByteArray& bytes, const QString& name)
{
    // A later call with the same name overwrites the file. The path is returned even when the file
    // could not be opened.
    init();
    const QString path = folder->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

QByteArray FuzzSupport::bytes(const uint8_t* data, size_t size)
{
    // The array points into `data` and must not outlive it.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
}

void FuzzSupport::splitFirstLine(const QByteArray& input, QByteArray* first, QByteArray* rest)
{
    // "a\nb\nc" splits into "a" and "b\nc"; without a line break the whole input is the first line
    // and the rest is empty.
    const int end = input.indexOf('\n');
    *first = end < 0 ? input : input.left(end);
    *rest = end < 0 ? QByteArray() : input.mid(end + 1);
}

std::unique_ptr<File> FuzzSupport::nonQeltInput(const uint8_t* data, size_t size)
{
    QByteArray settings, text;
    splitFirstLine(bytes(data, size), &settings, &text);
    auto file = std::make_unique<File>(writeInput(text, "input.txt"));
    file->fileKind = DataFileKind::NonQelt;
    QBuffer element(&settings);
    element.open(QIODevice::ReadOnly);
    file->nonQeltSettings.parse(&element);
    return file;
}

void FuzzSupport::placeSampleData(const QString& folder)
{
    const QDir samples(QStringLiteral(CORVANE_SOURCE_DIR "/resources/samples"));
    for (const QFileInfo& info : samples.entryInfoList({"*.csv", "*.txt", "*.bin"}, QDir::Files)) {
        QFile in(info.filePath());
        QFile out(QDir(folder).filePath(info.fileName()));
        // The sample is opened first, so an unreadable one leaves no empty copy behind.
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            continue;
        if (info.suffix() == "bin") {
            // At most 30 * 2664 = 79920 bytes; a shorter file is copied whole.
            out.write(in.read(30 * 2664));
            continue;
        }
        // readLine() keeps the line break, so the copy is cut between lines.
        for (int line = 0; line < 400 && !in.atEnd(); ++line)
            out.write(in.readLine());
    }
}

QList<QPushButton*> FuzzSupport::moduleButtons(CentralWidget* central)
{
    QList<QPushButton*> shown;
    for (QPushButton* button : central->findChildren<QPushButton*>()) {
        // Buttons are matched by their exact text: one whose label changes silently drops out of
        // the result.
        static const QStringList modules{"Signals",      "K-values",  "Calculations", "Flux density",
                                         "Sap velocity", "Flow rate", "Visualise"};
        if (modules.contains(button->text()) && button->isVisible() && button->isEnabled())
            shown << button;
    }
    return shown;
}

void FuzzSupport::paint(MainWindow* window)
{
    QCoreApplication::processEvents();
    // The picture is discarded; grab() is called for the painting it causes.
    window->grab();
}

void FuzzSupport::paintSensor(MainWindow* window, const QString& file, const QString& sensor)
{
    auto* central = window->findChild<CentralWidget*>();
    if (!central)
        return;
    // The slot is found by its name and argument types, and a mismatch goes unreported here. On
    // the window's own thread it runs at once, so the buttons below already reflect the selection.
    QMetaObject::invokeMethod(window, "filesSingleItemSelected",
                              Q_ARG(QStringList, QStringList({file, sensor})));
    for (QPushButton* button : moduleButtons(central)) {
        button->click();
        paint(window);
    }
}

// A project opened in the shown main window, with every module page of its
// first sensors and every Visualise tab painted, so that the plots, their
// curves and the line rasteriser run on what the project's graph
// properties, filters and settings make of real data. The data files the
// samples name lie beside the input, cut to a few days so that an input
// takes a fraction of a second.
#include "CentralWidget.h"
#include "File.h"
#include "Files.h"
#include "FuzzSupport.h"
#include "MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

namespace
{
// The sample data files, their text cut to 400 lines and the binary files to
// 30 blocks, beside the input.
void placeSampleData(const QString& folder)
{
    const QDir samples(QStringLiteral(CORVANE_SOURCE_DIR "/resources/samples"));
    for (const QFileInfo& info : samples.entryInfoList({"*.csv", "*.txt", "*.bin"}, QDir::Files)) {
        QFile in(info.filePath());
        QFile out(QDir(folder).filePath(info.fileName()));
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            continue;
        if (info.suffix() == "bin") {
            out.write(in.read(30 * 2664));
            continue;
        }
        for (int line = 0; line < 400 && !in.atEnd(); ++line)
            out.write(in.readLine());
    }
}

QList<QPushButton*> moduleButtons(CentralWidget* central)
{
    QList<QPushButton*> shown;
    for (QPushButton* button : central->findChildren<QPushButton*>()) {
        static const QStringList modules{"Signals",      "K-values",  "Calculations", "Flux density",
                                         "Sap velocity", "Flow rate", "Visualise"};
        if (modules.contains(button->text()) && button->isVisible() && button->isEnabled())
            shown << button;
    }
    return shown;
}

void paint(MainWindow* window)
{
    QCoreApplication::processEvents();
    window->grab();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzSupport::writeInput(FuzzSupport::bytes(data, size), "input.jxw");
    static MainWindow* window = [&] {
        placeSampleData(QFileInfo(path).path());
        auto* shown = new MainWindow;
        shown->resize(1200, 800);
        shown->show();
        return shown;
    }();
    window->openProject(path);
    auto* central = window->findChild<CentralWidget*>();
    if (!central)
        return 0;
    // A few sensors bound the time of an input that names many.
    int sensors = 0;
    for (const QString& file : Files::instance()->fileNames()) {
        const File* opened = Files::instance()->file(file);
        for (const QString& sensor : opened ? opened->sensorNames : QStringList()) {
            if (++sensors > 3)
                break;
            QMetaObject::invokeMethod(window, "filesSingleItemSelected",
                                      Q_ARG(QStringList, QStringList({file, sensor})));
            for (QPushButton* button : moduleButtons(central)) {
                button->click();
                paint(window);
            }
        }
    }
    if (auto* tabs = central->findChild<QTabWidget*>("m_visualizeTabWidget")) {
        for (QPushButton* button : moduleButtons(central))
            if (button->text() == "Visualise")
                button->click();
        for (int i = 0; i < tabs->count() && i < 8; ++i) {
            tabs->setCurrentIndex(i);
            paint(window);
        }
    }
    return 0;
}

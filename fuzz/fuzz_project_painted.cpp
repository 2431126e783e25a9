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

#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzSupport::writeInput(FuzzSupport::bytes(data, size), "input.jxw");
    static MainWindow* window = [&] {
        FuzzSupport::placeSampleData(QFileInfo(path).path());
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
            FuzzSupport::paintSensor(window, file, sensor);
        }
    }
    if (auto* tabs = central->findChild<QTabWidget*>("m_visualizeTabWidget")) {
        for (QPushButton* button : FuzzSupport::moduleButtons(central))
            if (button->text() == "Visualise")
                button->click();
        for (int i = 0; i < tabs->count() && i < 8; ++i) {
            tabs->setCurrentIndex(i);
            FuzzSupport::paint(window);
        }
    }
    return 0;
}

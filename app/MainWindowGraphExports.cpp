// The Export menu's commands that save what the central widget shows: the
// graph as an image and the Visualise graph's data as text. Both propose a
// name in the export folder and leave the drawing and writing to the
// central widget.
#include "MainWindow.h"

#include "CentralWidget.h"
#include "GraphExportNames.h"
#include "Period.h"
#include "Prompts.h"
#include "Settings.h"

#include <QFileInfo>

void MainWindow::exportCurrentGraph()
{
    QString proposed;
    if (centralPane->currentPageName() == "visualize") {
        proposed = GraphExportNames::visualizeImagePath(exportFolder, centralPane->currentGraphName());
    } else {
        if (!currentSettings || currentSettings->dataFileName.isEmpty())
            return;
        const Period* period = currentSettings->periods.current();
        if (!period)
            return;
        const QString graphName = centralPane->currentGraphName();
        proposed = GraphExportNames::moduleImagePath(exportFolder, currentSettings->sensorName, graphName,
                                                     *period, currentSettings->kValueDay);
    }
    const QString path = Prompts::instance()->saveFileName(tr("Export current graph as"), proposed,
                                                           tr("Images ( *.jpg *.tiff *.bmp )"));
    if (path.isEmpty())
        return;
    exportFolder = QFileInfo(path).absolutePath();
    centralPane->saveCurrentGraph(path);
}

void MainWindow::exportCurrentGraphData()
{
    // The data may go to a file per curve: the export asks about the files it writes.
    const QString path = Prompts::instance()->saveFileNameAskingNothing(
        tr("Export current graph data as"),
        GraphExportNames::dataPath(exportFolder, centralPane->currentGraphName()),
        tr("Text files ( *.txt )"));
    if (path.isEmpty())
        return;
    exportFolder = QFileInfo(path).absolutePath();
    centralPane->visualizeExportCurrentGraphData(path);
}

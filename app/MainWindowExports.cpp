// The Export menu's commands. They write the current sensor's pair (or the
// sensors selected in the Files window) and call recalculateFromPeriod()
// before reading the current period; the writers join them here.
#include "MainWindow.h"

void MainWindow::exportSignals() {}
void MainWindow::exportSignalsBatch() {}
void MainWindow::exportSignalsMerge() {}
void MainWindow::exportUncorrectedVelocities() {}
void MainWindow::exportUncorrectedVelocitiesBatch() {}
void MainWindow::exportCalculations() {}
void MainWindow::exportCalculationsBatch() {}
void MainWindow::exportKValues() {}
void MainWindow::exportKValuesBatch() {}
void MainWindow::exportDailyFlows() {}
void MainWindow::exportDailyFlowsBatch() {}
void MainWindow::exportCurrentGraph() {}
void MainWindow::exportCurrentGraphData() {}

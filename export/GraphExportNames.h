#pragma once

#include <QString>

class QDate;
class Period;

// The file names proposed for saving the shown graph: as an image, from the
// Visualise page or from an analysis page, and the graph data as text. Every
// name part that comes from the user or from data has its path separators
// turned into "-", so the proposal stays in the export folder.
namespace GraphExportNames
{
// folder + "/" + graph name + ".jpg"
QString visualizeImagePath(const QString& folder, const QString& graphName);
// folder + "/" + sensor ("UnknownSensor" when empty) + "_" + graph name +
// "_" + dates + ".jpg". The dates are the K-value day on the K-values graphs
// of a period whose K-values come from a moving window, else the period's
// begin and end, in the system's short date format.
QString moduleImagePath(const QString& folder, const QString& sensorName, const QString& graphName,
                        const Period& period, const QDate& kValueDay);
// folder + "/" + graph name + ".txt"
QString dataPath(const QString& folder, const QString& graphName);
} // namespace GraphExportNames

/*
 * Builds proposed paths by joining a folder, which is taken as it is, with name parts whose
 * slashes and backslashes have become "-".
 */
#include "GraphExportNames.h"

#include "ExportText.h"
#include "Period.h"

namespace
{
QString safe(QString part)
{
    return part.replace('/', '-').replace('\\', '-');
}
} // namespace

namespace GraphExportNames
{
QString visualizeImagePath(const QString& folder, const QString& graphName)
{
    return folder + '/' + safe(graphName) + QStringLiteral(".jpg");
}

QString moduleImagePath(const QString& folder, const QString& sensorName, const QString& graphName,
                        const Period& period, const QDate& kValueDay)
{
    // Both conditions are needed: other graphs of such a period still get its begin and end dates.
    // A short date such as 5/14/2024 has to pass through safe(), giving 5-14-2024, while
    // datePart() replaces its slashes itself.
    const bool day =
        period.kValuesBasedOn == KValuesBasis::MovingWindow && graphName.contains(QStringLiteral("K-values"));
    const QString dates = day ? safe(ExportText::shortDate(kValueDay)) : ExportText::datePart(&period);
    return folder + '/' + ExportText::sensorPart(sensorName, ExportWords::NameOrPlaceholder) + '_' +
           safe(graphName) + '_' + dates + QStringLiteral(".jpg");
}

QString dataPath(const QString& folder, const QString& graphName)
{
    return folder + '/' + safe(graphName) + QStringLiteral(".txt");
}
} // namespace GraphExportNames

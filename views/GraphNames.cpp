/*
 * Maps the state of the screen to a short graph name, choosing first by page and then by the
 * fields that matter on that page. An unlisted page, such as the empty page 0, gives a null
 * string.
 */
#include "GraphNames.h"

#include "Settings.h"

bool GraphNames::isFluxDensityKind(int sensorKind)
{
    return sensorKind == SensorKind::Hfd || sensorKind == SensorKind::Tdp;
}

QString GraphNames::name(const Shown& shown)
{
    switch (shown.page) {
    case 1:
        switch (shown.sensorKind) {
        case SensorKind::Hfd:
            return shown.symmetric ? "Signals_Symmetric" : "Signals_Asymmetric";
        case SensorKind::HrmRawTemperatures:
            return shown.symmetric ? "Signals_Downstream" : "Signals_Upstream";
        default:
            // One graph of signals: the name keeps the file name free of a
            // doubled separator.
            return "Signals";
        }
    case 2:
        if (shown.subPage == 1)
            return "K-valuesEvolution";
        // Spaces are removed from a copy of the label, so a label "Pos 3" gives "K-values_Pos3".
        return "K-values_" + QString(shown.positionLabel).remove(' ');
    case 3:
        return "Calculations";
    case 4: {
        // An HFD sensor on sub-page 0 with graph type 1 gives "FluxDensityProfile_2D". On sub-page
        // 1 the graph type plays no part, because the 3D test comes first.
        const QString quantity = isFluxDensityKind(shown.sensorKind) ? "FluxDensity" : "SapVelocity";
        if (shown.subPage == 1)
            return quantity + "_3D";
        if (shown.graphType == 1)
            return quantity + "Profile_2D";
        if (shown.graphType == 2)
            return quantity + "Combined_2D";
        return quantity + "_2D";
    }
    case 5:
        return shown.subPage == 1 ? "FlowRate_3D" : "FlowRate_2D";
    case 6:
        return shown.tabText;
    default:
        return QString();
    }
}

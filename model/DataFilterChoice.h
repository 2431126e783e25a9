#pragma once

#include <QDateTime>
#include <QList>

class DataFilterDialog;

// What the user chose in the data-filter dialog, as plain values: the kind,
// the span and every kind's options, thresholds and the offset in display
// units, position indices in the dialog's own numbering. Creating and
// modifying a filter read the dialog through this, so the rules that turn a
// choice into stored filters work, and are tested, without a window.
struct DataFilterChoice {
    int type = 0;
    QDateTime begin;
    QDateTime end;
    int removeType = 0;
    double removeAbove = 0.0;
    double removeBelow = 0.0;
    int timeInterpolateType = 0;
    double timeInterpolateAbove = 0.0;
    double timeInterpolateBelow = 0.0;
    QList<int> timeInterpolatePositions;
    int positionInterpolatePosition = 0;
    QList<int> linearTransformPositions;
    double linearTransformOffset = 0.0;
    double linearTransformMultiplier = 1.0;

    static DataFilterChoice fromDialog(const DataFilterDialog& dialog);
};

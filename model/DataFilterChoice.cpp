/*
 * Copies the dialog's answers into plain values in one pass. Options are read whichever kind is
 * chosen, so fields of the other kinds hold just what their pages contain; type tells which ones
 * count, and threshold text that does not parse arrives as 0.
 */
#include "DataFilterChoice.h"

#include "DataFilterDialog.h"

DataFilterChoice DataFilterChoice::fromDialog(const DataFilterDialog& dialog)
{
    DataFilterChoice choice;
    choice.type = dialog.type();
    choice.begin = dialog.beginDateTime();
    choice.end = dialog.endDateTime();
    choice.removeType = dialog.removeDataType();
    choice.removeAbove = dialog.removeDataAboveValue();
    choice.removeBelow = dialog.removeDataBelowValue();
    choice.timeInterpolateType = dialog.timeInterpolateType();
    choice.timeInterpolateAbove = dialog.timeInterpolateAboveValue();
    choice.timeInterpolateBelow = dialog.timeInterpolateBelowValue();
    choice.timeInterpolatePositions = dialog.timeInterpolatePositionIndices();
    choice.positionInterpolatePosition = dialog.positionInterpolatePositionIndex();
    choice.linearTransformPositions = dialog.linearTransformPositionIndices();
    choice.linearTransformOffset = dialog.linearTransformOffset();
    choice.linearTransformMultiplier = dialog.linearTransformMultiplier();
    return choice;
}

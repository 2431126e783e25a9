#pragma once

#include <QColor>

// The colours of module graph curves. Positions of a sensor take a palette
// chosen by how many positions it has, so that few positions get well
// separated colours running from blue (the deepest) towards red and maroon;
// other curves take a fixed cycle of eleven colours.
class CurvePalette
{
public:
    static QColor positionColor(int index, int numPositions);
    static QColor lineColor(int index);
};

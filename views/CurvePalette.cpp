/*
 * Looks curve colours up in fixed tables, one chosen by the number of positions and one shared by
 * the other curves, and wraps the index so that it stays inside the table.
 */
#include "CurvePalette.h"

#include <QVector>

namespace
{
const QColor Blue(0, 0, 255), Cyan(0, 255, 255), Green(0, 255, 0), LightGrey(192, 192, 192),
    Gold(255, 204, 0), Orange(255, 153, 0), Red(255, 0, 0), Maroon(128, 0, 0), DarkMagenta(128, 0, 128),
    Magenta(255, 0, 255), DarkCyan(0, 128, 128), DarkGrey(128, 128, 128), Black(0, 0, 0);

// The second modulo brings negative indexes into range: with 8 colours, -1 gives (-1 + 8) % 8 = 7,
// the last one.
QColor cycled(const QVector<QColor>& colours, int index)
{
    const int size = colours.size();
    return colours.at(((index % size) + size) % size);
}
} // namespace

QColor CurvePalette::positionColor(int index, int numPositions)
{
    // The table below ends at 8 positions; a larger count has no row there, so every index gets
    // blue.
    if (numPositions > 8)
        return Blue;
    static const QVector<QColor> palettes[] = {
        {Blue, Cyan, Green, LightGrey, Gold, Orange, Red, Maroon}, // no positions: the full palette
        {Blue},
        {Blue, Green},
        {Blue, Green, Red},
        {Blue, Green, Orange, Red},
        {Blue, Cyan, Green, Orange, Red},
        {Blue, Cyan, Green, Orange, Red, Maroon},
        {Blue, Cyan, Green, LightGrey, Orange, Red, Maroon},
        {Blue, Cyan, Green, LightGrey, Gold, Orange, Red, Maroon},
    };
    return cycled(palettes[numPositions < 0 ? 0 : numPositions], index);
}

QColor CurvePalette::lineColor(int index)
{
    static const QVector<QColor> colours{Blue, Green,    Orange,    Red,      DarkMagenta, Magenta,
                                         Cyan, DarkCyan, LightGrey, DarkGrey, Black};
    return cycled(colours, index);
}

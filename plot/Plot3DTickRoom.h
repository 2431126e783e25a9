#pragma once

#include <QFont>
#include <QStringList>

// The room the numbers of a 3D axis have on screen: how many pixels the axis
// runs across and up the screen per unit of its values, and the font its
// numbers are written in. The tick scales of the surfaces space their ticks
// by it so that no two numbers touch. A room not measured yet (before the
// first paint) lets a scale take a handful of ticks.
class Plot3DTickRoom
{
public:
    Plot3DTickRoom() = default;
    Plot3DTickRoom(double xPixelsPerUnit, double yPixelsPerUnit, const QFont& font);

    bool isKnown() const { return known; }
    // Whether numbers `step` units apart stand clear of each other: side by
    // side or one above the other, with a blank between them.
    bool fits(double step, const QStringList& labels) const;
    // Whether the two rooms space ticks alike (within a few per cent).
    bool sameAs(const Plot3DTickRoom& other) const;

    // Ticks a scale takes where the room is not known.
    static constexpr int UnknownRoomTicks = 6;
    // Pixels between two numbers side by side, and between two numbers one
    // above the other.
    static constexpr int SideGap = 12;
    static constexpr int LineGap = 3;

private:
    bool known = false;
    double xPerUnit = 0.0;
    double yPerUnit = 0.0;
    QFont font;
};

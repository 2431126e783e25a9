#pragma once

#include "Xml.h"

#include <QDate>
#include <QList>
#include <QString>

// How the curves of a graph are drawn.
namespace LineStyle
{
enum Value { Lines = 0, Dots = 1, DotsAndLines = 2, ThinLines = 3 };
}

// Display properties of one module graph (fonts, line style, grid, axis
// ranges, day-of-year labels, curve visibility). Five live in each Settings,
// told apart by name; Y limits are in the internal unit of the quantity.
class PlotProperties : public Xml
{
public:
    PlotProperties();
    ~PlotProperties() override;

    // Defaults, the font sizes from the Preferences at the time of the call.
    void init();
    void setCurveVisibility(QList<bool> visibility) { curveVisibility = visibility; }

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    QString name;
    int titleFontSize = 12;
    int lineStyle = LineStyle::Lines;
    bool enableGrid = true;
    bool xAxisAutoscale = true;
    QDate xAxisMinimum;
    QDate xAxisMaximum;
    int xAxisTitleFontSize = 11;
    int xAxisLabelsFontSize = 10;
    bool xAxisShowDOY = false;
    bool yAxisAutoscale = true;
    double yAxisMinimum = 0.0;
    double yAxisMaximum = 100.0;
    int yAxisTitleFontSize = 11;
    int yAxisLabelsFontSize = 10;
    QList<bool> curveVisibility;
};

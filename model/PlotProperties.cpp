/*
 * Sets the defaults of one graph's display properties and converts them to and from XML. The
 * scalar values are attributes of one element, and the curve visibility follows as one child
 * element per curve. Reading works element by element: the outer element sets the scalars and
 * empties the curve list, then each child appends to it.
 */
#include "PlotProperties.h"

#include "Preferences.h"

PlotProperties::PlotProperties()
{
    init();
}

PlotProperties::~PlotProperties() = default;

// Copies the font sizes, so a later change of the preferences does not reach this object until
// init runs again. The X limits and the curve visibility are not touched here.
void PlotProperties::init()
{
    const Preferences* preferences = Preferences::instance();
    name.clear();
    titleFontSize = preferences->graphTitleFontSize;
    xAxisTitleFontSize = preferences->xAxisTitleFontSize;
    xAxisLabelsFontSize = preferences->xAxisLabelsFontSize;
    // The graph has one Y axis, which takes the sizes of the first Y axis in the preferences.
    yAxisTitleFontSize = preferences->firstYAxisTitleFontSize;
    yAxisLabelsFontSize = preferences->firstYAxisLabelsFontSize;
    lineStyle = LineStyle::Lines;
    enableGrid = true;
    xAxisAutoscale = true;
    xAxisShowDOY = false;
    yAxisAutoscale = true;
    yAxisMinimum = 0.0;
    yAxisMaximum = 100.0;
}

QString PlotProperties::stream()
{
    QString text = "<PlotProperties Name=\"" + name + '"' + attribute("TitleFontSize", titleFontSize) +
                   attribute("LineStyle", lineStyle) + attribute("EnableGrid", enableGrid) +
                   attribute("XAxisAutoscale", xAxisAutoscale) + attribute("XAxisMinimum", xAxisMinimum) +
                   attribute("XAxisMaximum", xAxisMaximum) + attribute("XAxisShowDOY", xAxisShowDOY) +
                   attribute("XAxisTitleFontSize", xAxisTitleFontSize) +
                   attribute("XAxisLabelsFontSize", xAxisLabelsFontSize) +
                   attribute("YAxisAutoscale", yAxisAutoscale) + attribute("YAxisMinimum", yAxisMinimum) +
                   attribute("YAxisMaximum", yAxisMaximum) +
                   attribute("YAxisTitleFontSize", yAxisTitleFontSize) +
                   attribute("YAxisLabelsFontSize", yAxisLabelsFontSize) + ">\n";
    // Curves are written in list order, which matters because reading rebuilds the list from the
    // order of the elements and does not look at CurveIndex.
    for (int i = 0; i < curveVisibility.size(); ++i)
        text += "  <PlotPropertiesCurveVisibility" + attribute("CurveIndex", i) +
                attribute("Visible", bool(curveVisibility.at(i))) + "/>\n";
    return text + "</PlotProperties>\n";
}

bool PlotProperties::parseElement(QString elementName, QXmlStreamAttributes attributes)
{
    if (elementName == QLatin1String("PlotProperties")) {
        name = attributes.value("Name").toString();
        readFontSize(attributes, "TitleFontSize", &titleFontSize);
        lineStyle = readInt(attributes, "LineStyle");
        enableGrid = readBool(attributes, "EnableGrid");
        xAxisAutoscale = readBool(attributes, "XAxisAutoscale");
        xAxisMinimum = readDate(attributes, "XAxisMinimum");
        xAxisMaximum = readDate(attributes, "XAxisMaximum");
        readFontSize(attributes, "XAxisTitleFontSize", &xAxisTitleFontSize);
        readFontSize(attributes, "XAxisLabelsFontSize", &xAxisLabelsFontSize);
        readPresent(attributes, "XAxisShowDOY", &xAxisShowDOY);
        yAxisAutoscale = readBool(attributes, "YAxisAutoscale");
        yAxisMinimum = readDouble(attributes, "YAxisMinimum");
        yAxisMaximum = readDouble(attributes, "YAxisMaximum");
        readFontSize(attributes, "YAxisTitleFontSize", &yAxisTitleFontSize);
        readFontSize(attributes, "YAxisLabelsFontSize", &yAxisLabelsFontSize);
        // Emptied before the child elements arrive, since they append. Otherwise reading two
        // curves into an object that already holds two would give four entries.
        curveVisibility.clear();
    } else if (elementName == QLatin1String("PlotPropertiesCurveVisibility")) {
        bool visible = false;
        // A child without a readable Visible value adds no entry, so the curves after it move up
        // by one position.
        if (readPresent(attributes, "Visible", &visible))
            curveVisibility.append(visible);
    }
    return true;
}

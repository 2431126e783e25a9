/*
 * Turns a curve into one XML element and reads it back into the same members. Paths cross between
 * list and text through pathToStored() and storedToPath(), and colours through a pair of helpers
 * that split off the alpha. The attribute names in stream() and parseElement() must stay in step,
 * or a saved setting is lost on the next read. The data span and the plot item are left out, as
 * they belong to the running program.
 */
#include "VisualizeGraphCurve.h"

#include "FolderPlaceholders.h"

#include <QtGlobal>

namespace
{
// QColor::name() gives only "#rrggbb", so the alpha needs an attribute of its own: a half
// transparent blue becomes LineColor "#0000ff" and LineColorAlpha 128.
QString colorAttributes(const QString& name, const QColor& color)
{
    return Xml::attribute(name, color.name()) + Xml::attribute(name + "Alpha", color.alpha());
}

// The colour from its name (opaque) and then its alpha when stored. A name
// that is no colour keeps the colour as it was.
void readColor(const QXmlStreamAttributes& attributes, const QString& name, QColor* color)
{
    QString text;
    if (Xml::readPresent(attributes, name, &text)) {
        const QColor read(text);
        if (read.isValid())
            *color = read;
    }
    int alpha = 0;
    // An alpha outside the range is brought to its nearer end, so 300 becomes 255 and -5 becomes
    // 0.
    if (Xml::readPresent(attributes, name + "Alpha", &alpha))
        color->setAlpha(qBound(0, alpha, 255));
}
} // namespace

VisualizeGraphCurve::VisualizeGraphCurve(int id, const QStringList& path)
    : id(id), path(path), title(path.isEmpty() ? QString() : path.last())
{
}

QString VisualizeGraphCurve::pathToStored(const QStringList& path)
{
    return FolderPlaceholders::toStored(path.join('@'));
}

QStringList VisualizeGraphCurve::storedToPath(const QString& stored)
{
    // Undoes pathToStored() in reverse order: the placeholders are expanded first, then the text
    // is split.
    return FolderPlaceholders::fromStored(stored).split('@');
}

QString VisualizeGraphCurve::stream()
{
    return "<VisualizeGraphCurve" + attribute("Id", id) + attribute("Path", pathToStored(path)) +
           attribute("Title", title) + attribute("Visible", visible) + attribute("MergedWith", mergedWith) +
           attribute("MergedWithId", mergedWithId) + attribute("Line", line) +
           attribute("LineWidth", lineWidth) + colorAttributes("LineColor", lineColor) +
           attribute("LineFilled", lineFilled) + attribute("Symbol", symbol) +
           attribute("SymbolType", symbolType) + attribute("SymbolSize", symbolSize) +
           colorAttributes("SymbolColor", symbolColor) + attribute("OnSecondYAxis", onSecondYAxis) +
           ">\n</VisualizeGraphCurve>\n";
}

bool VisualizeGraphCurve::parseElement(QString name, QXmlStreamAttributes attributes)
{
    // An element of another name leaves the curve untouched and still returns true.
    if (name != QLatin1String("VisualizeGraphCurve"))
        return true;
    readPresent(attributes, "Id", &id);
    QString stored;
    if (readPresent(attributes, "Path", &stored))
        path = storedToPath(stored);
    readPresent(attributes, "Title", &title);
    readPresent(attributes, "Visible", &visible);
    readPresent(attributes, "MergedWith", &mergedWith);
    readPresent(attributes, "MergedWithId", &mergedWithId);
    readPresent(attributes, "Line", &line);
    readPresent(attributes, "LineWidth", &lineWidth);
    readColor(attributes, "LineColor", &lineColor);
    readPresent(attributes, "LineFilled", &lineFilled);
    readPresent(attributes, "Symbol", &symbol);
    readPresent(attributes, "SymbolType", &symbolType);
    readPresent(attributes, "SymbolSize", &symbolSize);
    readColor(attributes, "SymbolColor", &symbolColor);
    readPresent(attributes, "OnSecondYAxis", &onSecondYAxis);
    return true;
}

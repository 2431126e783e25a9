/*
 * Writes the graphs and the current index as nested XML, reads them back element by element, and
 * adds, finds or removes graphs by a scan from the front of the list.
 */
#include "Visualize.h"

#include <QIODevice>

QString Visualize::stream()
{
    QString text = "<Visualize" + attribute("CurrentGraphIndex", currentGraphIndex) + ">\n";
    text += "  <VisualizeGraphs>\n";
    for (VisualizeGraph& graph : graphs)
        text += graph.streamIndented("    ");
    return text + "  </VisualizeGraphs>\n</Visualize>\n";
}

bool Visualize::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == QLatin1String("Visualize")) {
        // In the order stream() writes, the index arrives before the graphs, so it cannot be
        // checked against the list here.
        currentGraphIndex = readInt(attributes, "CurrentGraphIndex");
    } else if (name == QLatin1String("VisualizeGraph")) {
        // The name as the XML reader gives it: entities decoded, the
        // program's own escapes (";tab;") kept.
        VisualizeGraph* graph = graphs.append(VisualizeGraph(attributes.value("Name").toString()));
        // The graph joins the list before its content is read, so a null device leaves it there
        // with just its name.
        QIODevice* device = extract(name);
        if (!device)
            return false;
        graph->parse(device);
    }
    // Other elements, such as the VisualizeGraphs wrapper, are accepted without effect.
    return true;
}

void Visualize::clear()
{
    graphs.clear();
}

void Visualize::addGraph(const QString& name)
{
    graphs.append(VisualizeGraph(name));
}

void Visualize::removeGraph(const QString& name)
{
    for (int i = 0; i < graphs.size(); ++i)
        if (graphs[i].name == name) {
            graphs.removeAt(i);
            return;
        }
}

VisualizeGraph* Visualize::graph(const QString& name)
{
    for (VisualizeGraph& graph : graphs)
        if (graph.name == name)
            return &graph;
    return nullptr;
}

VisualizeGraph* Visualize::graph(int index)
{
    return graphs.value(index);
}

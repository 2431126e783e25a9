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
    if (name == "Visualize") {
        currentGraphIndex = readInt(attributes, "CurrentGraphIndex");
    } else if (name == "VisualizeGraph") {
        graphs.append(VisualizeGraph(attributes.value("Name").toString()));
        QIODevice* device = extract(name);
        if (!device)
            return false;
        graphs.last().parse(device);
    }
    return true;
}

void Visualize::clear()
{
    graphs.clear();
}

VisualizeGraph* Visualize::graph(int index)
{
    return index >= 0 && index < graphs.size() ? &graphs[index] : nullptr;
}

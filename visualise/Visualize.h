#pragma once

#include "VisualizeGraph.h"

#include <QList>

// The project's Visualise model: the user's graphs in tab order and the tab
// shown last. The main window owns it and stores it in the project file.
class Visualize : public Xml
{
public:
    Visualize() = default;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    // Removes every graph.
    void clear();
    // The graph at that list index, or null when there is none.
    VisualizeGraph* graph(int index);

    int currentGraphIndex = 0;
    QList<VisualizeGraph> graphs;
};

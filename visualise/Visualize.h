#pragma once

#include "VisualizeGraph.h"
#include "VisualizeList.h"

// The project's Visualise model: the user's graphs in tab order and the tab
// made current last. The main window owns it, clears it with the project and
// stores it in the project file. Graph names are the graphs' keys: callers
// look a name up before adding or renaming; the model accepts duplicates and
// then acts on the first.
class Visualize : public Xml
{
public:
    Visualize() = default;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    // Removes every graph; the current index stays as it was.
    void clear();
    void addGraph(const QString& name);
    void removeGraph(const QString& name);
    // The first graph of that name, or null.
    VisualizeGraph* graph(const QString& name);
    // The graph at that list index, or null when there is none.
    VisualizeGraph* graph(int index);

    int currentGraphIndex = 0;
    VisualizeList<VisualizeGraph> graphs;
};

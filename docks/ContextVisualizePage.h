#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class ContextDockWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStringListModel;
class Visualize;
class VisualizeGraph;

// The Visualise page of the Context window: the project's graphs by name
// (add, rename, remove, select) and the data filters of the selected graph
// (modify, remove, reorder, highlight on the graph), with a wildcard filter
// on the curve names a data filter acts on. It edits the Visualise model in
// place and keeps the central widget's graph tabs in step through the
// window's signals.
class ContextVisualizePage : public QObject
{
    Q_OBJECT

public:
    ContextVisualizePage(ContextDockWidget* window, Visualize* visualize);

    // The graph list refilled from the model, the first graph made current.
    void updateGui();
    void clear();
    // The graph of that name becomes current (none: no current graph).
    void tabSelected(const QString& name);
    // The filter list rebuilt for the current graph.
    void dataFiltersUpdate();

    // A filter's tool tip: its span and the titles of the unmerged curves it acts on.
    static QString dataFilterToolTip(VisualizeGraph* graph, int index);
    // Whether `text` matches the wildcard pattern as a whole (* any run, ? one character).
    static bool wildcardMatch(const QString& pattern, const QString& text);

    QGroupBox* m_visualizeGraphsGroupBox;
    QPushButton* m_visualizeGraphsAddPushButton;
    QPushButton* m_visualizeGraphsRemovePushButton;
    QPushButton* m_visualizeGraphsRenamePushButton;
    QListWidget* m_visualizeGraphsListWidget;
    QGroupBox* m_visualizeDataFiltersGroupBox;
    QLineEdit* m_visualizeDataFiltersCurveFilterLineEdit;
    QPushButton* m_visualizeDataFiltersModifyPushButton;
    QPushButton* m_visualizeDataFiltersRemovePushButton;
    QPushButton* m_visualizeDataFiltersMoveUpPushButton;
    QPushButton* m_visualizeDataFiltersMoveDownPushButton;
    QListWidget* m_visualizeDataFiltersListWidget;

    int m_selectedVisualizeDataFilterRow = -1;
    QTimer m_curveFilterTimer;
    QStringList m_curveFilterHistory;
    QStringListModel* m_curveFilterHistoryModel;

private slots:
    void visualizeGraphsCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void visualizeGraphsAddPushButtonClicked();
    void visualizeGraphsRemovePushButtonClicked();
    void visualizeGraphsRenamePushButtonClicked();
    void visualizeDataFiltersModifyPushButtonClicked();
    void visualizeDataFiltersRemovePushButtonClicked();
    void visualizeDataFiltersMoveUpPushButtonClicked();
    void visualizeDataFiltersMoveDownPushButtonClicked();
    void visualizeDataFiltersItemDoubleClicked(QListWidgetItem* item);
    void visualizeDataFiltersItemClicked(QListWidgetItem* item);
    void visualizeDataFiltersCurveFilterTextEdited(QString text);
    void visualizeDataFiltersCurveFilterTimeout();

private:
    void build();
    QPushButton* toolButton(QWidget* parent, const char* name, const char* icon, const QString& toolTip);
    void setFilterButtonsEnabled(bool enabled);
    // Hides the filters whose tool tip does not match the curve-name filter.
    void visualizeDataFiltersCurveFilter();
    // The graph of the current list item, or null.
    VisualizeGraph* currentGraph() const;
    void moveDataFilter(int step);

    ContextDockWidget* window;
    Visualize* visualize;
};

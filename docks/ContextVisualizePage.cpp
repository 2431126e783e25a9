/*
 * Builds and runs the page that lists the Visualize graphs and the data filters of the selected
 * graph. Graphs are found by the text of their list item, so item text and graph name must stay
 * equal and names unique. Selecting a graph leads through visualizeGraphsCurrentItemChanged to
 * dataFiltersUpdate, which refills the filter list in the graph's order; a row number is therefore
 * also the index of the filter in the graph. Edits change the Visualize data first or in step with
 * the lists, then tell the window through its signals, ending with saveRequired.
 */
#include "ContextVisualizePage.h"

#include "ContextDockWidget.h"
#include "Prompts.h"
#include "Visualize.h"
#include "VisualizeDataFilterDialog.h"

#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringListModel>
#include <QVBoxLayout>

namespace
{
// Follows the user's system locale, not a fixed format, so the text suits display but not storage
// or parsing.
QString shortDateTime(const QDateTime& t)
{
    const QLocale locale = QLocale::system();
    return locale.toString(t.date(), QLocale::ShortFormat) + " " +
           locale.toString(t.time(), QLocale::ShortFormat);
}

// The text goes into the markup unescaped, so callers may use tags such as a line break and must
// escape literal angle brackets themselves.
QLabel* greyLabel(QWidget* parent, const char* name, const QString& html)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setText("<span style=\"color:#7f7f7f;\">" + html + "</span>");
    return label;
}
} // namespace

ContextVisualizePage::ContextVisualizePage(ContextDockWidget* window, Visualize* visualize)
    : QObject(window), window(window), visualize(visualize)
{
    // Must come first: the completer and the connections below use widgets that build() creates.
    build();
    // One shot per start, so a pause in typing applies the curve filter once.
    m_curveFilterTimer.setSingleShot(true);
    // One completer over the history, newest first, updated as it grows.
    m_curveFilterHistoryModel = new QStringListModel(this);
    m_visualizeDataFiltersCurveFilterLineEdit->setCompleter(
        new QCompleter(m_curveFilterHistoryModel, m_visualizeDataFiltersCurveFilterLineEdit));
    // Fires for selections made by code as well as by the user. The add, remove and refill paths
    // rely on this to refresh the filter list.
    connect(m_visualizeGraphsListWidget, &QListWidget::currentItemChanged, this,
            &ContextVisualizePage::visualizeGraphsCurrentItemChanged);
    connect(m_visualizeGraphsAddPushButton, &QPushButton::clicked, this,
            &ContextVisualizePage::visualizeGraphsAddPushButtonClicked);
    connect(m_visualizeGraphsRemovePushButton, &QPushButton::clicked, this,
            &ContextVisualizePage::visualizeGraphsRemovePushButtonClicked);
    connect(m_visualizeGraphsRenamePushButton, &QPushButton::clicked, this,
            &ContextVisualizePage::visualizeGraphsRenamePushButtonClicked);
    connect(m_visualizeDataFiltersModifyPushButton, &QPushButton::clicked, this,
            &ContextVisualizePage::visualizeDataFiltersModifyPushButtonClicked);
    connect(m_visualizeDataFiltersRemovePushButton, &QPushButton::clicked, this,
            &ContextVisualizePage::visualizeDataFiltersRemovePushButtonClicked);
    connect(m_visualizeDataFiltersMoveUpPushButton, &QPushButton::clicked, this,
            &ContextVisualizePage::visualizeDataFiltersMoveUpPushButtonClicked);
    connect(m_visualizeDataFiltersMoveDownPushButton, &QPushButton::clicked, this,
            &ContextVisualizePage::visualizeDataFiltersMoveDownPushButtonClicked);
    connect(m_visualizeDataFiltersListWidget, &QListWidget::itemDoubleClicked, this,
            &ContextVisualizePage::visualizeDataFiltersItemDoubleClicked);
    connect(m_visualizeDataFiltersListWidget, &QListWidget::itemClicked, this,
            &ContextVisualizePage::visualizeDataFiltersItemClicked);
    // textEdited reports the user's typing and not a setText call, so text set by code does not
    // start the timer.
    connect(m_visualizeDataFiltersCurveFilterLineEdit, &QLineEdit::textEdited, this,
            &ContextVisualizePage::visualizeDataFiltersCurveFilterTextEdited);
    connect(&m_curveFilterTimer, &QTimer::timeout, this,
            &ContextVisualizePage::visualizeDataFiltersCurveFilterTimeout);
}

// The icon argument is a bare file name, looked up in the 32x32 folder of the compiled-in
// resources. The parent owns the button.
QPushButton* ContextVisualizePage::toolButton(QWidget* parent, const char* name, const char* icon,
                                              const QString& toolTip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(QString(":/icons/32x32/") + icon));
    button->setIconSize(QSize(22, 22));
    button->setMaximumSize(32, 32);
    button->setToolTip(toolTip);
    return button;
}

void ContextVisualizePage::build()
{
    QWidget* page = window->visualize;
    // The cast is unchecked: the window must have given the page a QVBoxLayout before this object
    // is constructed.
    auto* pageLayout = static_cast<QVBoxLayout*>(page->layout());

    m_visualizeGraphsGroupBox = new QGroupBox(tr("Graphs"), page);
    m_visualizeGraphsGroupBox->setObjectName("m_visualizeGraphsGroupBox");
    auto* graphsLayout = new QHBoxLayout(m_visualizeGraphsGroupBox);
    graphsLayout->setObjectName("m_visualizeGraphsGroupBoxLayout");
    graphsLayout->setSpacing(6);
    // Created without a parent; addLayout further down hands it to the group box's layout, which
    // then owns it.
    auto* graphButtons = new QVBoxLayout;
    graphButtons->setObjectName("m_visualizeGraphsToolButtonLayout");
    graphButtons->setSpacing(14);
    m_visualizeGraphsAddPushButton = toolButton(m_visualizeGraphsGroupBox, "m_visualizeGraphsAddPushButton",
                                                "add.png", tr("Add a new graph"));
    m_visualizeGraphsRemovePushButton =
        toolButton(m_visualizeGraphsGroupBox, "m_visualizeGraphsRemovePushButton", "remove.png",
                   tr("Remove the currently selected graph"));
    m_visualizeGraphsRenamePushButton =
        toolButton(m_visualizeGraphsGroupBox, "m_visualizeGraphsRenamePushButton", "rename.png",
                   tr("Rename the currently selected graph"));
    // Both act on the current graph, and there is none yet. Selecting a graph enables them.
    m_visualizeGraphsRemovePushButton->setEnabled(false);
    m_visualizeGraphsRenamePushButton->setEnabled(false);
    graphButtons->addWidget(m_visualizeGraphsAddPushButton);
    graphButtons->addWidget(m_visualizeGraphsRemovePushButton);
    graphButtons->addWidget(m_visualizeGraphsRenamePushButton);
    graphButtons->addStretch();
    auto* graphList = new QVBoxLayout;
    graphList->setObjectName("verticalLayout_13");
    graphList->setSpacing(6);
    m_visualizeGraphsListWidget = new QListWidget(m_visualizeGraphsGroupBox);
    m_visualizeGraphsListWidget->setObjectName("m_visualizeGraphsListWidget");
    graphList->addWidget(m_visualizeGraphsListWidget);
    graphList->addWidget(greyLabel(m_visualizeGraphsGroupBox, "label_12",
                                   tr("Drag items from the Files Window onto the graph to add curves.<br>"
                                      "Right click the curve legend items to remove the curves or change "
                                      "their properties.")));
    graphsLayout->addLayout(graphButtons);
    graphsLayout->addLayout(graphList);

    m_visualizeDataFiltersGroupBox = new QGroupBox(tr("Data filters"), page);
    m_visualizeDataFiltersGroupBox->setObjectName("m_visualizeDataFiltersGroupBox");
    m_visualizeDataFiltersGroupBox->setToolTip(tr("Apply data filters to the curves of the current graph"));
    auto* filtersLayout = new QGridLayout(m_visualizeDataFiltersGroupBox);
    filtersLayout->setObjectName("m_visualizeDataFiltersGroupBoxLayout");
    filtersLayout->setContentsMargins(6, 6, 6, 6);
    filtersLayout->setHorizontalSpacing(6);
    m_visualizeDataFiltersCurveFilterLineEdit = new QLineEdit(m_visualizeDataFiltersGroupBox);
    m_visualizeDataFiltersCurveFilterLineEdit->setObjectName("m_visualizeDataFiltersCurveFilterLineEdit");
    m_visualizeDataFiltersCurveFilterLineEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_visualizeDataFiltersCurveFilterLineEdit->setPlaceholderText(tr("Curve name filter"));
    m_visualizeDataFiltersCurveFilterLineEdit->setToolTip(
        tr("Only show data filters which affect the curves which name contain the filter string (wildcards * "
           "and ? are allowed)"));
    // The grid has the curve name filter across both columns of row 0, and the buttons and the
    // list side by side in row 1.
    filtersLayout->addWidget(m_visualizeDataFiltersCurveFilterLineEdit, 0, 0, 1, 2);
    auto* filterButtons = new QVBoxLayout;
    filterButtons->setObjectName("m_visualizeDataFiltersToolButtonLayout");
    filterButtons->setSpacing(14);
    filterButtons->setContentsMargins(0, 0, 0, 0);
    QWidget* box = m_visualizeDataFiltersGroupBox;
    m_visualizeDataFiltersModifyPushButton =
        toolButton(box, "m_visualizeDataFiltersModifyPushButton", "properties.png",
                   tr("Modify the selected data filter"));
    m_visualizeDataFiltersRemovePushButton = toolButton(box, "m_visualizeDataFiltersRemovePushButton",
                                                        "remove.png", tr("Remove the selected data filter"));
    m_visualizeDataFiltersMoveUpPushButton =
        toolButton(box, "m_visualizeDataFiltersMoveUpPushButton", "up.png",
                   tr("Move the selected data filter up in the list"));
    m_visualizeDataFiltersMoveDownPushButton =
        toolButton(box, "m_visualizeDataFiltersMoveDownPushButton", "down.png",
                   tr("Move the selected data filter down in the list"));
    for (QPushButton* button :
         {m_visualizeDataFiltersModifyPushButton, m_visualizeDataFiltersRemovePushButton,
          m_visualizeDataFiltersMoveUpPushButton, m_visualizeDataFiltersMoveDownPushButton})
        filterButtons->addWidget(button);
    filterButtons->addStretch();
    filtersLayout->addLayout(filterButtons, 1, 0);
    auto* filterList = new QVBoxLayout;
    filterList->setObjectName("verticalLayout_10");
    filterList->setSpacing(6);
    m_visualizeDataFiltersListWidget = new QListWidget(box);
    m_visualizeDataFiltersListWidget->setObjectName("m_visualizeDataFiltersListWidget");
    m_visualizeDataFiltersListWidget->setToolTip(tr("Lists the data filters applied to the selected graph"));
    filterList->addWidget(m_visualizeDataFiltersListWidget);
    filterList->addWidget(greyLabel(box, "label_22", tr("Mark an area on the graph to add a filter.")));
    filtersLayout->addLayout(filterList, 1, 1);

    pageLayout->addWidget(m_visualizeGraphsGroupBox);
    pageLayout->addWidget(m_visualizeDataFiltersGroupBox);
}

// Gives null when no graph is selected or no graph has the item's name, so callers test the
// result.
VisualizeGraph* ContextVisualizePage::currentGraph() const
{
    const QListWidgetItem* item = m_visualizeGraphsListWidget->currentItem();
    return item ? visualize->graph(item->text()) : nullptr;
}

// The four buttons are switched together: on when a filter is clicked, off when the list is
// rebuilt or emptied.
void ContextVisualizePage::setFilterButtonsEnabled(bool enabled)
{
    for (QPushButton* button :
         {m_visualizeDataFiltersModifyPushButton, m_visualizeDataFiltersRemovePushButton,
          m_visualizeDataFiltersMoveUpPushButton, m_visualizeDataFiltersMoveDownPushButton})
        button->setEnabled(enabled);
}

// Clearing the list can report a null current item, which the slot ignores. Selecting row 0 then
// runs that slot, which fills the filter list and emits visualizeGraphSelected.
void ContextVisualizePage::updateGui()
{
    m_visualizeGraphsListWidget->clear();
    for (int i = 0; i < visualize->graphs.size(); ++i)
        m_visualizeGraphsListWidget->addItem(visualize->graph(i)->name);
    if (m_visualizeGraphsListWidget->count() > 0)
        m_visualizeGraphsListWidget->setCurrentRow(0);
}

// Leaves the Visualize data alone and emits none of the window's signals; only the widgets and the
// shown filter row are reset.
void ContextVisualizePage::clear()
{
    m_visualizeGraphsRemovePushButton->setEnabled(false);
    m_visualizeGraphsRenamePushButton->setEnabled(false);
    {
        // Emptying the lists is no selection of a graph.
        const QSignalBlocker blocker(m_visualizeGraphsListWidget);
        m_visualizeGraphsListWidget->clear();
    }
    m_visualizeDataFiltersListWidget->clear();
    setFilterButtonsEnabled(false);
    m_selectedVisualizeDataFilterRow = -1;
}

void ContextVisualizePage::visualizeGraphsAddPushButtonClicked()
{
    bool ok = false;
    const QString name = Prompts::instance()->text(tr("Add graph"), tr("Title"), QString(), &ok);
    // A cancelled prompt, an empty title or a name already taken changes nothing. Duplicate names
    // would make the lookup by name ambiguous.
    if (!ok || name.isEmpty() || visualize->graph(name))
        return;
    // The graph must exist before its row is selected, because the selection slot looks it up by
    // name. That slot runs inside setCurrentRow, so visualizeGraphSelected goes out before
    // visualizeGraphAdded.
    visualize->addGraph(name);
    m_visualizeGraphsListWidget->addItem(name);
    m_visualizeGraphsListWidget->setCurrentRow(m_visualizeGraphsListWidget->count() - 1);
    emit window->visualizeGraphAdded(name);
    emit window->saveRequired();
}

void ContextVisualizePage::visualizeGraphsRemovePushButtonClicked()
{
    QListWidgetItem* item = m_visualizeGraphsListWidget->currentItem();
    if (!item)
        return;
    // Copied now, since the item is deleted before the signals need the name.
    const QString name = item->text();
    visualize->removeGraph(name);
    // takeItem gives up ownership, hence the delete. If graphs remain, Qt makes a neighbouring
    // item current during the call, and the selection slot refreshes the filters for it. The graph
    // is already gone from the data by then.
    delete m_visualizeGraphsListWidget->takeItem(m_visualizeGraphsListWidget->row(item));
    // After the last graph the selection slot gets a null item and returns early, so the buttons
    // and the filter list are reset here.
    if (visualize->graphs.size() == 0) {
        m_visualizeGraphsRemovePushButton->setEnabled(false);
        m_visualizeGraphsRenamePushButton->setEnabled(false);
        dataFiltersUpdate();
    }
    emit window->visualizeGraphRemoved(name);
    emit window->saveRequired();
}

void ContextVisualizePage::visualizeGraphsRenamePushButtonClicked()
{
    QListWidgetItem* item = m_visualizeGraphsListWidget->currentItem();
    if (!item)
        return;
    const QString oldName = item->text();
    bool ok = false;
    const QString newName = Prompts::instance()->text(tr("Rename graph"), tr("New name"), oldName, &ok);
    VisualizeGraph* graph = visualize->graph(oldName);
    // Confirming the old name unchanged also ends here, because a graph with that name exists: the
    // graph itself.
    if (!ok || newName.isEmpty() || visualize->graph(newName) || !graph)
        return;
    // Name and item text change together; if they differed, currentGraph() would no longer find
    // the graph.
    graph->name = newName;
    item->setText(newName);
    emit window->visualizeGraphRenamed(oldName, newName);
    emit window->saveRequired();
}

// A null item comes from emptying the list or removing its last entry, and is left to the code
// that did so. The filter list is refilled before the window hears of the selection.
void ContextVisualizePage::visualizeGraphsCurrentItemChanged(QListWidgetItem* current, QListWidgetItem*)
{
    if (!current)
        return;
    m_visualizeGraphsRemovePushButton->setEnabled(true);
    m_visualizeGraphsRenamePushButton->setEnabled(true);
    dataFiltersUpdate();
    emit window->visualizeGraphSelected(current->text());
}

// A name without a list entry gives a null item, which leaves the list with no current graph.
void ContextVisualizePage::tabSelected(const QString& name)
{
    const QList<QListWidgetItem*> items = m_visualizeGraphsListWidget->findItems(name, Qt::MatchExactly);
    QListWidgetItem* item = items.isEmpty() ? nullptr : items.first();
    // Selecting the item already current changes nothing, so the tabs and the list never call each other in a
    // loop.
    if (item != m_visualizeGraphsListWidget->currentItem())
        m_visualizeGraphsListWidget->setCurrentItem(item);
}

// Besides being shown, this text is what the curve name filter searches, so a change to its
// wording or layout also changes which filters are found.
QString ContextVisualizePage::dataFilterToolTip(VisualizeGraph* graph, int index)
{
    const VisualizeDataFilter* filter = graph->dataFilter(index);
    if (!filter)
        return QString();
    QString tip =
        shortDateTime(filter->beginDateTime) + " - " + shortDateTime(filter->endDateTime) + "\nCurves:";
    for (int id : filter->curveIds) {
        const VisualizeGraphCurve* curve = graph->curveWithId(id);
        // Ids without a curve and curves merged into another are left out. With ids 1, 2 and 3,
        // where 3 is merged into 2, the tip lists the titles of 1 and 2.
        if (curve && !curve->mergedWith)
            tip += "\n  " + curve->title;
    }
    return tip;
}

// Rebuilds the list for the current graph and drops the shown filter. The -1 tells the window that
// no filter is selected, and it goes out even when there is no graph.
void ContextVisualizePage::dataFiltersUpdate()
{
    m_visualizeDataFiltersListWidget->clear();
    m_selectedVisualizeDataFilterRow = -1;
    emit window->visualizeDataFilterClicked(-1);
    VisualizeGraph* graph = currentGraph();
    if (!graph)
        return;
    for (int i = 0; i < graph->dataFilters.size(); ++i) {
        // Constructing the item with the list as parent appends it, so rows follow the order of
        // the graph's filters.
        auto* item = new QListWidgetItem(graph->dataFilter(i)->title(), m_visualizeDataFiltersListWidget);
        item->setToolTip(dataFilterToolTip(graph, i));
    }
    setFilterButtonsEnabled(false);
    // Must follow the loop, as it searches the tool tips set there and new items start out
    // visible.
    visualizeDataFiltersCurveFilter();
}

// Turns the pattern into a regular expression one character at a time, escaping everything but the
// two wildcards. For example, "T?.1*" becomes "T.\.1.*": the typed dot matches only a dot, while
// the question mark matches one character of any kind. Matching is case-sensitive.
bool ContextVisualizePage::wildcardMatch(const QString& pattern, const QString& text)
{
    QString expression;
    for (const QChar c : pattern) {
        if (c == '*')
            expression += ".*";
        else if (c == '?')
            expression += ".";
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // The whole text must match, so a caller looking for a part adds the asterisks itself. Tool
    // tips span several lines, and without DotMatchesEverythingOption an asterisk would stop at
    // the first line break.
    const QRegularExpression re(QRegularExpression::anchoredPattern(expression),
                                QRegularExpression::DotMatchesEverythingOption);
    return re.match(text).hasMatch();
}

void ContextVisualizePage::visualizeDataFiltersCurveFilter()
{
    const QString text = m_visualizeDataFiltersCurveFilterLineEdit->text();
    for (int i = 0; i < m_visualizeDataFiltersListWidget->count(); ++i) {
        QListWidgetItem* item = m_visualizeDataFiltersListWidget->item(i);
        // Rows are hidden, not removed, so the remaining ones keep the row numbers that index the
        // graph's filters. An empty filter shows every row.
        item->setHidden(!text.isEmpty() && !wildcardMatch("*" + text + "*", item->toolTip()));
    }
}

void ContextVisualizePage::visualizeDataFiltersCurveFilterTextEdited(QString)
{
    // Starting a running timer restarts it. Keys pressed at 0, 400 and 800 ms lead to a single
    // update at about 1800 ms.
    m_curveFilterTimer.start(1000);
}

void ContextVisualizePage::visualizeDataFiltersCurveFilterTimeout()
{
    const QString text = m_visualizeDataFiltersCurveFilterLineEdit->text();
    // A text used before keeps its place in the history and is not added twice.
    if (!m_curveFilterHistory.contains(text)) {
        m_curveFilterHistory.prepend(text);
        m_curveFilterHistoryModel->setStringList(m_curveFilterHistory);
    }
    // A full rebuild also drops the shown filter, whose row may be hidden by the new text.
    dataFiltersUpdate();
}

// Clicking the shown filter again hides it: a first click on row 2 reports 2, a second one reports
// -1. The list's current row stays at 2, and the buttons stay enabled because they act on the
// current row, not on the shown one.
void ContextVisualizePage::visualizeDataFiltersItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    setFilterButtonsEnabled(true);
    const int row = m_visualizeDataFiltersListWidget->currentRow();
    m_selectedVisualizeDataFilterRow = row == m_selectedVisualizeDataFilterRow ? -1 : row;
    emit window->visualizeDataFilterClicked(m_selectedVisualizeDataFilterRow);
}

void ContextVisualizePage::visualizeDataFiltersItemDoubleClicked(QListWidgetItem* item)
{
    if (item)
        visualizeDataFiltersModifyPushButtonClicked();
}

void ContextVisualizePage::visualizeDataFiltersModifyPushButtonClicked()
{
    QListWidgetItem* item = m_visualizeDataFiltersListWidget->currentItem();
    VisualizeGraph* graph = currentGraph();
    if (!item || !graph)
        return;
    VisualizeDataFilter* filter = graph->dataFilter(m_visualizeDataFiltersListWidget->currentRow());
    if (!filter)
        return;
    // The dialog edits a copy, so cancelling leaves the graph's filter as it was.
    VisualizeDataFilter copy = *filter;
    VisualizeDataFilterDialog dialog(window, graph, &copy);
    if (dialog.exec() != QDialog::Accepted)
        return;
    *filter = copy;
    item->setText(copy.title());
    // Deletes and recreates the list items, so item must not be used after this call. The rebuilt
    // list has no filter shown and its buttons are disabled.
    dataFiltersUpdate();
    emit window->visualizeDataFiltersChanged();
    emit window->saveRequired();
}

void ContextVisualizePage::visualizeDataFiltersRemovePushButtonClicked()
{
    QListWidgetItem* item = m_visualizeDataFiltersListWidget->currentItem();
    VisualizeGraph* graph = currentGraph();
    if (!item || !graph)
        return;
    // Done while the current row still names the filter to remove; takeItem below moves the
    // current row.
    graph->removeDataFilter(m_visualizeDataFiltersListWidget->currentRow());
    delete m_visualizeDataFiltersListWidget->takeItem(m_visualizeDataFiltersListWidget->row(item));
    if (graph->dataFilters.size() == 0)
        setFilterButtonsEnabled(false);
    emit window->visualizeDataFiltersChanged();
    // By now the current row is that of a neighbour, or -1 if the list is empty.
    emit window->visualizeDataFilterClicked(m_visualizeDataFiltersListWidget->currentRow());
    emit window->saveRequired();
}

// Moves the current filter one place in both the graph and the list, so that rows and filter
// indexes keep matching. Callers pass -1 for up or 1 for down.
void ContextVisualizePage::moveDataFilter(int step)
{
    VisualizeGraph* graph = currentGraph();
    const int row = m_visualizeDataFiltersListWidget->currentRow();
    const int target = row + step;
    // With three filters, moving row 2 down gives target 3 and stops here. The test of row itself
    // is needed because no selection (-1) moved down would give target 0, which is in range.
    if (!graph || row < 0 || target < 0 || target >= m_visualizeDataFiltersListWidget->count())
        return;
    if (step < 0)
        graph->dataFilterMoveUp(row);
    else
        graph->dataFilterMoveDown(row);
    // Moving the item itself keeps its tool tip. The target needs no correction after the removal:
    // from A, B, C, taking A at row 0 leaves B, C, and inserting at 1 gives B, A, C.
    QListWidgetItem* item = m_visualizeDataFiltersListWidget->takeItem(row);
    m_visualizeDataFiltersListWidget->insertItem(target, item);
    // Taking the item out made another row current, so the moved filter is selected again and a
    // repeated click carries it further.
    m_visualizeDataFiltersListWidget->setCurrentRow(target);
    emit window->visualizeDataFiltersChanged();
    emit window->visualizeDataFilterClicked(target);
    emit window->saveRequired();
}

void ContextVisualizePage::visualizeDataFiltersMoveUpPushButtonClicked()
{
    moveDataFilter(-1);
}

void ContextVisualizePage::visualizeDataFiltersMoveDownPushButtonClicked()
{
    moveDataFilter(1);
}

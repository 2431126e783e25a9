/*
 * Edits one graph's title, axes and curves, in two different ways. The title, grid and axis values
 * stay in the widgets until OK, when write() copies them into the graph. The curves tab changes
 * the graph's curves at once, so rejecting the dialog does not take those edits back. List rows
 * and merge targets carry curve ids, and each curve slot finds its curve again through
 * currentCurve(). The change flags and removedPlotCurves collect what was done to the curves since
 * the constructor ended.
 */
#include "VisualizeGraphPropertiesDialog.h"

#include "DateTimeEditSeconds.h"
#include "TypedNumber.h"
#include "VisualizeGraph.h"
#include "Xml.h"

#include <QPushButton>
#include <QSet>

namespace
{
// One role holds the curve id both in the list rows and in the merge box, so storing, reading and
// findData() must all use it.
const int IdRole = Qt::WhatsThisRole;
// Pages of m_curveStackedWidget; the numbers must match the order of the pages in the form.
const int CurvePage = 0;
const int EmptyPage = 1;

// Whether following `from`'s merge links reaches `to` (a visited set ends
// loops read from a file).
bool mergesInto(VisualizeGraph* graph, VisualizeGraphCurve* from, const VisualizeGraphCurve* to)
{
    QSet<const VisualizeGraphCurve*> visited;
    // With curve 1 merged into 2 and 2 into 3, starting at 1 passes 2 and then meets 3, so 1
    // merges into both. The test comes after each step, so `from` itself counts only when a loop
    // leads back to it. A link to an id that no curve has makes `c` null and ends the walk with
    // false.
    for (VisualizeGraphCurve* c = from; c && c->mergedWith && !visited.contains(c);) {
        visited << c;
        c = graph->curveWithId(c->mergedWithId);
        if (c == to)
            return true;
    }
    return false;
}
} // namespace

VisualizeGraphPropertiesDialog::VisualizeGraphPropertiesDialog(QWidget* parent, VisualizeGraph* graph,
                                                               VisualizeGraphCurve* curve)
    : QDialog(parent), graph(graph)
{
    setupUi(this);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // write() hangs on the accepted signal, so closing with Cancel leaves the graph's title and
    // axis values as they were.
    connect(this, &QDialog::accepted, this, &VisualizeGraphPropertiesDialog::write);
    m_curveButtonsLayout->setSpacing(14);
    // Without a graph the dialog still opens, but nothing is filled or connected beyond the button
    // box, and write() returns at once.
    if (!graph)
        return;

    m_titleLineEdit->setText(graph->title);
    m_titleFontSizeSpinBox->setValue(graph->titleFontSize);
    m_gridEnabledCheckBox->setChecked(graph->gridEnabled);

    connect(m_axesComboBox, qOverload<int>(&QComboBox::activated), this,
            &VisualizeGraphPropertiesDialog::axisActivated);
    // The axis slots are connected before the boxes get their values, so ticking a box for an
    // automatic axis also disables its limit editors. Setting an unticked box to false emits
    // nothing, which is why the slots are also called by hand below.
    connect(m_xAxisAutoscaleCheckBox, &QCheckBox::toggled, this,
            &VisualizeGraphPropertiesDialog::xAxisAutoScaleToggled);
    connect(m_firstYAxisAutoscaleCheckBox, &QCheckBox::toggled, this,
            &VisualizeGraphPropertiesDialog::firstYAxisAutoScaleToggled);
    connect(m_secondYAxisAutoscaleCheckBox, &QCheckBox::toggled, this,
            &VisualizeGraphPropertiesDialog::secondYAxisAutoScaleToggled);
    // Each box starts unticked: run its slot once so an axis left manual opens enabled.
    xAxisAutoScaleToggled(false);
    firstYAxisAutoScaleToggled(false);
    secondYAxisAutoScaleToggled(false);

    m_xAxisLabelLineEdit->setText(graph->xAxisLabel);
    m_xAxisShowDOYCheckBox->setChecked(graph->xAxisShowDOY);
    m_xAxisAutoscaleCheckBox->setChecked(graph->xAxisAutoScale);
    // On the clock the time axis shows (each limit at its stored offset while
    // no curve is loaded), each on its pass of a reading the clock shows twice.
    const QDateTime minimum = graph->xAxisMinimum.isNull() ? graph->beginDateTime() : graph->xAxisMinimum;
    const QDateTime maximum = graph->xAxisMaximum.isNull() ? graph->endDateTime() : graph->xAxisMaximum;
    // Both clocks are kept for write(), which has to read each editor on the clock it was filled
    // with. Otherwise an untouched limit would move: 12:00 shown at UTC+2 but read back as UTC is
    // an instant two hours later.
    m_minimumClock = graph->clockOf(minimum, VisualizeGraph::CurvesLooked::UntilOneIsLoaded);
    m_maximumClock = graph->clockOf(maximum, VisualizeGraph::CurvesLooked::UntilOneIsLoaded);
    DateTimeEditSeconds::setDateTime(m_xAxisMinimumDateTimeEdit, minimum, m_minimumClock);
    DateTimeEditSeconds::setDateTime(m_xAxisMaximumDateTimeEdit, maximum, m_maximumClock);
    m_xAxisTitleFontSizeSpinBox->setValue(graph->xAxisTitleFontSize);
    m_xAxisLabelsFontSizeSpinBox->setValue(graph->xAxisLabelsFontSize);

    m_firstYAxisLabelLineEdit->setText(graph->firstYAxisLabel);
    m_firstYAxisAutoscaleCheckBox->setChecked(graph->firstYAxisAutoScale);
    m_firstYAxisMinimumLineEdit->setText(TypedNumber::text(graph->firstYAxisMinimum));
    m_firstYAxisMaximumLineEdit->setText(TypedNumber::text(graph->firstYAxisMaximum));
    m_firstYAxisTitleFontSizeSpinBox->setValue(graph->firstYAxisTitleFontSize);
    m_firstYAxisLabelsFontSizeSpinBox->setValue(graph->firstYAxisLabelsFontSize);
    m_secondYAxisLabelLineEdit->setText(graph->secondYAxisLabel);
    m_secondYAxisAutoscaleCheckBox->setChecked(graph->secondYAxisAutoScale);
    m_secondYAxisMinimumLineEdit->setText(TypedNumber::text(graph->secondYAxisMinimum));
    m_secondYAxisMaximumLineEdit->setText(TypedNumber::text(graph->secondYAxisMaximum));
    m_secondYAxisTitleFontSizeSpinBox->setValue(graph->secondYAxisTitleFontSize);
    m_secondYAxisLabelsFontSizeSpinBox->setValue(graph->secondYAxisLabelsFontSize);
    // Connected only after the four limits are filled in, so validate() first runs when one of
    // them changes.
    for (QLineEdit* edit : {m_firstYAxisMinimumLineEdit, m_firstYAxisMaximumLineEdit,
                            m_secondYAxisMinimumLineEdit, m_secondYAxisMaximumLineEdit})
        connect(edit, &QLineEdit::textChanged, this, &VisualizeGraphPropertiesDialog::validate);
    // activated() is emitted for a user's choice only, so setting the box from code does not turn
    // the page; both are set here.
    m_axesComboBox->setCurrentIndex(0);
    m_axisStackedWidget->setCurrentIndex(0);

    // Connected before the list is filled, so that the first setCurrentRow() below already shows
    // its curve through this slot.
    connect(m_curveListWidget, &QListWidget::currentItemChanged, this,
            &VisualizeGraphPropertiesDialog::curvesCurrentItemChanged);
    connect(m_curveRemovePushButton, &QPushButton::clicked, this,
            &VisualizeGraphPropertiesDialog::curvesRemovePushButtonClicked);
    connect(m_curveUpPushButton, &QPushButton::clicked, this,
            &VisualizeGraphPropertiesDialog::curvesUpPushButtonClicked);
    connect(m_curveDownPushButton, &QPushButton::clicked, this,
            &VisualizeGraphPropertiesDialog::curvesDownPushButtonClicked);
    connect(m_curvesShowMergedPushButton, &QPushButton::clicked, this,
            &VisualizeGraphPropertiesDialog::curvesShowMergedPushButtonClicked);
    // textEdited, clicked and activated come from the user alone, not from setText(), setChecked()
    // or setCurrentIndex(). Showing another curve therefore does not run the slots connected to
    // them; switching to textChanged or toggled would break that.
    connect(m_curveTitleLineEdit, &QLineEdit::textEdited, this,
            &VisualizeGraphPropertiesDialog::curveTitleEdited);
    connect(m_curveOnSecondYAxisCheckBox, &QCheckBox::clicked, this,
            &VisualizeGraphPropertiesDialog::curveOnSecondYAxisClicked);
    connect(m_curveLineCheckBox, &QCheckBox::clicked, this,
            &VisualizeGraphPropertiesDialog::curveLineClicked);
    // valueChanged is also emitted by setValue(), so curvesCurrentItemChanged() has to block the
    // two spin boxes while it fills them.
    connect(m_curveLineWidthSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &VisualizeGraphPropertiesDialog::curveLineWidthValueChanged);
    connect(m_curveLineColorSelector, &ColorSelector::colorSelected, this,
            &VisualizeGraphPropertiesDialog::curveLineColorSelected);
    connect(m_curveLineFilledCheckBox, &QCheckBox::clicked, this,
            &VisualizeGraphPropertiesDialog::curveLineFilledClicked);
    connect(m_curveSymbolCheckBox, &QCheckBox::clicked, this,
            &VisualizeGraphPropertiesDialog::curveSymbolClicked);
    connect(m_curveSymbolTypeComboBox, qOverload<int>(&QComboBox::activated), this,
            &VisualizeGraphPropertiesDialog::curveSymbolTypeActivated);
    connect(m_curveSymbolSizeSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &VisualizeGraphPropertiesDialog::curveSymbolSizeValueChanged);
    connect(m_curveSymbolColorSelector, &ColorSelector::colorSelected, this,
            &VisualizeGraphPropertiesDialog::curveSymbolColorSelected);
    connect(m_mergeWithCheckBox, &QCheckBox::clicked, this,
            &VisualizeGraphPropertiesDialog::curveMergeWithClicked);
    connect(m_mergeWithComboBox, qOverload<int>(&QComboBox::activated), this,
            &VisualizeGraphPropertiesDialog::curveMergeWithActivated);

    // Must come before fillList(), which reads this button to decide whether merged curves get a
    // row.
    m_curvesShowMergedPushButton->setChecked(graph->curvesShowMerged);
    fillList();
    if (m_curveListWidget->count() > 0)
        m_curveListWidget->setCurrentRow(0);
    // Opens on the curve asked for. If it is merged and merged curves are hidden, no row has its
    // id and the first row stays current.
    if (curve) {
        m_tabWidget->setCurrentWidget(m_curvesTab);
        for (int row = 0; row < m_curveListWidget->count(); ++row)
            if (m_curveListWidget->item(row)->data(IdRole).toInt() == curve->id) {
                m_curveListWidget->setCurrentRow(row);
                break;
            }
    }
    // Reset as the last step, so that they record only changes made after the dialog was filled.
    removedPlotCurves.clear();
    mergeChanged = false;
    orderChanged = false;
    curvesChanged = false;
}

VisualizeGraphPropertiesDialog::~VisualizeGraphPropertiesDialog() = default;

// The entries of the axis box and the pages of the stack must be in the same order, as the index
// is passed on unchanged.
void VisualizeGraphPropertiesDialog::axisActivated(int index)
{
    m_axisStackedWidget->setCurrentIndex(index);
}

// Disabling the editors does not empty them: the limits remain there, come back when the box is
// unticked, and are stored by write() in either case.
void VisualizeGraphPropertiesDialog::xAxisAutoScaleToggled(bool flag)
{
    // The list type is spelled out because labels and editors are different pointer types, from
    // which a plain braced list could not be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m_xAxisMinimumLabel, m_xAxisMinimumDateTimeEdit,
                                                      m_xAxisMaximumLabel, m_xAxisMaximumDateTimeEdit})
        w->setEnabled(!flag);
}

void VisualizeGraphPropertiesDialog::firstYAxisAutoScaleToggled(bool flag)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_firstYAxisMinimumLabel, m_firstYAxisMinimumLineEdit,
                                                      m_firstYAxisMaximumLabel, m_firstYAxisMaximumLineEdit})
        w->setEnabled(!flag);
}

void VisualizeGraphPropertiesDialog::secondYAxisAutoScaleToggled(bool flag)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_secondYAxisMinimumLabel, m_secondYAxisMinimumLineEdit,
                                         m_secondYAxisMaximumLabel, m_secondYAxisMaximumLineEdit})
        w->setEnabled(!flag);
}

// All four limits are checked whatever the autoscale boxes say, because write() reads all four.
// One text that is not a number is enough to disable OK.
void VisualizeGraphPropertiesDialog::validate()
{
    bool ok = true;
    for (const QLineEdit* edit : {m_firstYAxisMinimumLineEdit, m_firstYAxisMaximumLineEdit,
                                  m_secondYAxisMinimumLineEdit, m_secondYAxisMaximumLineEdit})
        ok = ok && TypedNumber::isNumber(edit->text());
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

// Looks the curve up by id at each call instead of keeping a pointer, which would dangle once the
// curve is removed. Null when no row is current, when there is no graph, or when no curve has the
// id.
VisualizeGraphCurve* VisualizeGraphPropertiesDialog::currentCurve() const
{
    const QListWidgetItem* item = m_curveListWidget->currentItem();
    return item && graph ? graph->curveWithId(item->data(IdRole).toInt()) : nullptr;
}

// Up and Down share one flag and stay enabled on the first and last row; their slots check the
// ends themselves.
void VisualizeGraphPropertiesDialog::setCurveButtonsEnabled(bool remove, bool move)
{
    m_curveRemovePushButton->setEnabled(remove);
    m_curveUpPushButton->setEnabled(move);
    m_curveDownPushButton->setEnabled(move);
}

void VisualizeGraphPropertiesDialog::fillList()
{
    m_curveListWidget->clear();
    const bool all = m_curvesShowMergedPushButton->isChecked();
    for (const VisualizeGraphCurve& curve : graph->curves) {
        // Leaving out merged curves makes rows and list places differ: of A, B (merged) and C, the
        // last is row 1 but place 2 in the graph. Code that works by row as a place in the graph
        // therefore needs the full list.
        if (curve.mergedWith && !all)
            continue;
        // Giving the list widget as parent appends the item and makes the widget its owner.
        auto* item = new QListWidgetItem(curve.title, m_curveListWidget);
        item->setData(IdRole, curve.id);
    }
    // Clearing leaves no row current: curvesCurrentItemChanged showed the empty page.
}

void VisualizeGraphPropertiesDialog::curvesShowMergedPushButtonClicked()
{
    if (!graph)
        return;
    fillList();
    m_curveStackedWidget->setCurrentIndex(EmptyPage);
    // For a list without a current row, curvesCurrentItemChanged() turns off Remove alone, so Up
    // and Down are turned off here as well.
    setCurveButtonsEnabled(false, false);
}

void VisualizeGraphPropertiesDialog::showLineWidgets(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_curveLineWidthLabel, m_curveLineWidthSpinBox,
                                                      m_curveLineColorLabel, m_curveLineColorSelector,
                                                      m_curveLineFilledCheckBox})
        w->setEnabled(enabled);
}

void VisualizeGraphPropertiesDialog::showSymbolWidgets(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_curveSymbolTypeLabel, m_curveSymbolTypeComboBox,
                                                      m_curveSymbolSizeLabel, m_curveSymbolSizeSpinBox,
                                                      m_curveSymbolColorLabel, m_curveSymbolColorSelector})
        w->setEnabled(enabled);
}

// Either the curve's own settings or the target box is enabled, never both, since a merged curve
// is drawn as part of its target.
void VisualizeGraphPropertiesDialog::showMergeWidgets(bool merged)
{
    m_nonMergeWidget->setEnabled(!merged);
    m_mergeWithComboBox->setEnabled(merged);
}

// Offers the targets that cannot close a loop. With B merged into A and C into B, neither B nor C
// is offered for A, because A would then lead back to itself. For C, both A and B are offered.
void VisualizeGraphPropertiesDialog::fillMergeComboBox(VisualizeGraphCurve* curve)
{
    m_mergeWithComboBox->clear();
    for (VisualizeGraphCurve& other : graph->curves) {
        if (&other == curve || mergesInto(graph, &other, curve))
            continue;
        m_mergeWithComboBox->addItem(other.title);
        // The id goes with the entry because skipped curves make the box index differ from the
        // place in the graph.
        m_mergeWithComboBox->setItemData(m_mergeWithComboBox->count() - 1, other.id, IdRole);
    }
}

// Fills the curve page from the new current row. It also runs while rows are cleared or moved, so
// it must only show the curve and not change it.
void VisualizeGraphPropertiesDialog::curvesCurrentItemChanged(QListWidgetItem* current, QListWidgetItem*)
{
    if (!current) {
        m_curveStackedWidget->setCurrentIndex(EmptyPage);
        m_curveRemovePushButton->setEnabled(false);
        return;
    }
    VisualizeGraphCurve* curve = currentCurve();
    if (!curve)
        return;
    m_curveTitleLineEdit->setText(curve->title);
    QStringList leafFirst = curve->path;
    // The path is kept root first but shown leaf first: file, GPS, Latitude reads "Latitude @ GPS
    // @ file". curveTitleEdited() relies on this order and separator to get the leaf back.
    std::reverse(leafFirst.begin(), leafFirst.end());
    const QString path = leafFirst.join(" @ ");
    m_curvePathLineEdit->setText(path);
    m_curvePathLineEdit->setToolTip(path);
    m_curvePathLineEdit->setCursorPosition(0);

    {
        // Showing a curve changes nothing in it.
        const QSignalBlocker width(m_curveLineWidthSpinBox), size(m_curveSymbolSizeSpinBox);
        m_curveOnSecondYAxisCheckBox->setChecked(curve->onSecondYAxis);
        m_curveLineCheckBox->setChecked(curve->line);
        showLineWidgets(curve->line);
        // Unblocked, this would run curveLineWidthValueChanged(): selecting a row would set
        // curvesChanged, and a width beyond the box's range would be written back cut to it.
        m_curveLineWidthSpinBox->setValue(curve->lineWidth);
        m_curveLineColorSelector->setColor(curve->lineColor);
        m_curveLineFilledCheckBox->setChecked(curve->lineFilled);
        m_curveSymbolCheckBox->setChecked(curve->symbol);
        showSymbolWidgets(curve->symbol);
        m_curveSymbolTypeComboBox->setCurrentIndex(curve->symbolType);
        m_curveSymbolSizeSpinBox->setValue(curve->symbolSize);
        m_curveSymbolColorSelector->setColor(curve->symbolColor);
    }

    m_mergeWithCheckBox->setChecked(curve->mergedWith);
    showMergeWidgets(curve->mergedWith);
    // Filled anew for each curve, since the permitted targets depend on it, and before findData()
    // searches the entries.
    fillMergeComboBox(curve);
    if (curve->mergedWith) {
        const int index = m_mergeWithComboBox->findData(curve->mergedWithId, IdRole);
        // A stored target that is gone or would close a loop is not among the entries; the index
        // is then -1 and mergedWithId stays as it is.
        if (index >= 0)
            m_mergeWithComboBox->setCurrentIndex(index);
    }

    m_curveStackedWidget->setCurrentIndex(CurvePage);
    // Enabled again here because removing the last listed curve disables it.
    m_curvesShowMergedPushButton->setEnabled(true);
    // Only while every curve is listed is a row the curve's place in the graph.
    setCurveButtonsEnabled(true, m_curvesShowMergedPushButton->isChecked());
}

// Removes the current curve together with the curves merged directly into it, then selects a
// nearby row.
void VisualizeGraphPropertiesDialog::curvesRemovePushButtonClicked()
{
    VisualizeGraphCurve* curve = currentCurve();
    if (!curve)
        return;
    // Read before the removal, because fillList() leaves no row current.
    const int row = m_curveListWidget->currentRow();
    // Ids are collected first and the curves removed afterwards, as removing them inside the loop
    // would change the list being walked. The id test keeps a curve that names itself as its
    // target from being listed twice.
    QList<int> ids{curve->id};
    for (const VisualizeGraphCurve& c : graph->curves)
        if (c.mergedWith && c.mergedWithId == curve->id && c.id != curve->id)
            ids << c.id;
    for (int id : qAsConst(ids)) {
        VisualizeGraphCurve* c = graph->curveWithId(id);
        if (!c)
            continue;
        // The plot item must be noted before removeCurve(), after which the curve and its pointer
        // are gone. It is only handed on in the list, not deleted here.
        if (c->plotCurve)
            removedPlotCurves << c->plotCurve;
        graph->removeCurve(c);
    }
    curvesChanged = true;
    // The list is filled anew, so no row is left for a curve removed with it.
    fillList();
    if (m_curveListWidget->count() > 0) {
        // The row number is kept where possible, so the next curve moves up into it. Removing row
        // 2 of three leaves two rows and selects row 1.
        m_curveListWidget->setCurrentRow(qMin(row, m_curveListWidget->count() - 1));
    } else {
        m_curveStackedWidget->setCurrentIndex(EmptyPage);
        setCurveButtonsEnabled(false, false);
        m_curvesShowMergedPushButton->setEnabled(false);
    }
}

// Uses the row as the curve's place in the graph, which holds because Up and Down are enabled only
// while merged curves are listed too.
void VisualizeGraphPropertiesDialog::curvesUpPushButtonClicked()
{
    const int row = m_curveListWidget->currentRow();
    if (!graph || row < 1)
        return;
    graph->curveMoveUp(row);
    // takeItem() hands the item over without deleting it, and insertItem() gives it back to the
    // list. Taking it moves the current row to a neighbour, so the row has to be set again
    // afterwards.
    QListWidgetItem* item = m_curveListWidget->takeItem(row);
    m_curveListWidget->insertItem(row - 1, item);
    m_curveListWidget->setCurrentRow(row - 1);
    orderChanged = true;
    curvesChanged = true;
}

void VisualizeGraphPropertiesDialog::curvesDownPushButtonClicked()
{
    const int row = m_curveListWidget->currentRow();
    // The last row has no neighbour below: with three curves, row 2 stops here. A row of -1 means
    // that none is current.
    if (!graph || row < 0 || row >= graph->curves.size() - 1 || row >= m_curveListWidget->count() - 1)
        return;
    graph->curveMoveDown(row);
    QListWidgetItem* item = m_curveListWidget->takeItem(row);
    m_curveListWidget->insertItem(row + 1, item);
    m_curveListWidget->setCurrentRow(row + 1);
    orderChanged = true;
    curvesChanged = true;
}

void VisualizeGraphPropertiesDialog::curveTitleEdited(QString text)
{
    VisualizeGraphCurve* curve = currentCurve();
    if (!curve)
        return;
    // An emptied title falls back to the leaf, the first part of the path shown: "Latitude @ GPS @
    // file" gives "Latitude". The edit itself stays empty, so the user can go on typing.
    const QString title = text.isEmpty() ? m_curvePathLineEdit->text().section(" @ ", 0, 0) : text;
    curve->title = title;
    m_curveListWidget->currentItem()->setText(title);
    curvesChanged = true;
}

void VisualizeGraphPropertiesDialog::curveOnSecondYAxisClicked(bool flag)
{
    if (VisualizeGraphCurve* curve = currentCurve()) {
        curve->onSecondYAxis = flag;
        curvesChanged = true;
    }
}

void VisualizeGraphPropertiesDialog::curveLineClicked(bool flag)
{
    if (VisualizeGraphCurve* curve = currentCurve()) {
        curve->line = flag;
        showLineWidgets(flag);
        curvesChanged = true;
    }
}

void VisualizeGraphPropertiesDialog::curveLineWidthValueChanged(int value)
{
    if (VisualizeGraphCurve* curve = currentCurve()) {
        curve->lineWidth = value;
        curvesChanged = true;
    }
}

void VisualizeGraphPropertiesDialog::curveLineColorSelected(QColor color)
{
    if (VisualizeGraphCurve* curve = currentCurve()) {
        curve->lineColor = color;
        curvesChanged = true;
    }
}

void VisualizeGraphPropertiesDialog::curveLineFilledClicked(bool flag)
{
    if (VisualizeGraphCurve* curve = currentCurve()) {
        curve->lineFilled = flag;
        curvesChanged = true;
    }
}

void VisualizeGraphPropertiesDialog::curveSymbolClicked(bool flag)
{
    if (VisualizeGraphCurve* curve = currentCurve()) {
        curve->symbol = flag;
        showSymbolWidgets(flag);
        curvesChanged = true;
    }
}

void VisualizeGraphPropertiesDialog::curveSymbolTypeActivated(int index)
{
    if (VisualizeGraphCurve* curve = currentCurve()) {
        // The index is stored as the CurveSymbolType value, so the box must list circle, square,
        // triangle and diamond in that order.
        curve->symbolType = index;
        curvesChanged = true;
    }
}

void VisualizeGraphPropertiesDialog::curveSymbolSizeValueChanged(int value)
{
    if (VisualizeGraphCurve* curve = currentCurve()) {
        curve->symbolSize = value;
        curvesChanged = true;
    }
}

void VisualizeGraphPropertiesDialog::curveSymbolColorSelected(QColor color)
{
    if (VisualizeGraphCurve* curve = currentCurve()) {
        curve->symbolColor = color;
        curvesChanged = true;
    }
}

// Unticking clears only the flag. mergedWithId is kept, so ticking the box again finds the former
// target if it is still offered.
void VisualizeGraphPropertiesDialog::curveMergeWithClicked(bool flag)
{
    VisualizeGraphCurve* curve = currentCurve();
    if (!curve)
        return;
    curve->mergedWith = flag;
    showMergeWidgets(flag);
    if (flag) {
        const int index = m_mergeWithComboBox->findData(curve->mergedWithId, IdRole);
        if (index >= 0) {
            m_mergeWithComboBox->setCurrentIndex(index);
        } else if (m_mergeWithComboBox->count() > 0) {
            // No target yet, or one that would close a loop: the first offered.
            m_mergeWithComboBox->setCurrentIndex(0);
            // Called directly, as setCurrentIndex() does not emit activated and the curve would
            // otherwise keep its old target id.
            curveMergeWithActivated(0);
        } else {
            // No other curve can be a target, for instance when this is the only one in the graph,
            // so the id goes back to its default.
            curve->mergedWithId = -1;
        }
    }
    mergeChanged = true;
    curvesChanged = true;
}

void VisualizeGraphPropertiesDialog::curveMergeWithActivated(int index)
{
    VisualizeGraphCurve* curve = currentCurve();
    if (!curve || index < 0)
        return;
    // Takes the id from the entry, so the link still holds when curves are moved in the list.
    curve->mergedWithId = m_mergeWithComboBox->itemData(index, IdRole).toInt();
    mergeChanged = true;
    curvesChanged = true;
}

// Runs on OK. The curves themselves are not touched here, because their slots have already changed
// them.
void VisualizeGraphPropertiesDialog::write()
{
    if (!graph)
        return;
    graph->title = m_titleLineEdit->text();
    graph->titleFontSize = m_titleFontSizeSpinBox->value();
    graph->gridEnabled = m_gridEnabledCheckBox->isChecked();
    graph->xAxisLabel = m_xAxisLabelLineEdit->text();
    graph->xAxisShowDOY = m_xAxisShowDOYCheckBox->isChecked();
    graph->xAxisAutoScale = m_xAxisAutoscaleCheckBox->isChecked();
    // As the project keeps the limits: an unedited one keeps its instant.
    graph->xAxisMinimum =
        Xml::storedDateTime(DateTimeEditSeconds::dateTime(m_xAxisMinimumDateTimeEdit, m_minimumClock));
    // Each limit is read on its own clock, as the two may differ while no curve is loaded. Limits
    // are stored for an automatic axis too.
    graph->xAxisMaximum =
        Xml::storedDateTime(DateTimeEditSeconds::dateTime(m_xAxisMaximumDateTimeEdit, m_maximumClock));
    graph->xAxisTitleFontSize = m_xAxisTitleFontSizeSpinBox->value();
    graph->xAxisLabelsFontSize = m_xAxisLabelsFontSizeSpinBox->value();
    // OK is disabled unless the limits are finite numbers; one that is not keeps the stored value.
    const auto read = [](const QLineEdit* edit, double* target) { TypedNumber::read(edit->text(), target); };
    graph->firstYAxisLabel = m_firstYAxisLabelLineEdit->text();
    graph->firstYAxisAutoScale = m_firstYAxisAutoscaleCheckBox->isChecked();
    read(m_firstYAxisMinimumLineEdit, &graph->firstYAxisMinimum);
    read(m_firstYAxisMaximumLineEdit, &graph->firstYAxisMaximum);
    graph->firstYAxisTitleFontSize = m_firstYAxisTitleFontSizeSpinBox->value();
    graph->firstYAxisLabelsFontSize = m_firstYAxisLabelsFontSizeSpinBox->value();
    graph->secondYAxisLabel = m_secondYAxisLabelLineEdit->text();
    graph->secondYAxisAutoScale = m_secondYAxisAutoscaleCheckBox->isChecked();
    read(m_secondYAxisMinimumLineEdit, &graph->secondYAxisMinimum);
    read(m_secondYAxisMaximumLineEdit, &graph->secondYAxisMaximum);
    graph->secondYAxisTitleFontSize = m_secondYAxisTitleFontSizeSpinBox->value();
    graph->secondYAxisLabelsFontSize = m_secondYAxisLabelsFontSizeSpinBox->value();
    // Unlike the curve settings, the state of this button reaches the graph only on OK.
    graph->curvesShowMerged = m_curvesShowMergedPushButton->isChecked();
}

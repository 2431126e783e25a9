/*
 * Keeps the Signals page in step with the bound sensor and turns its button and list clicks into
 * edits of that sensor's data filters. The page holds no filter state: the slots check bound(),
 * then work through a SignalDataFilters object built afresh from the window's current settings and
 * data container. The shaded item is kept in the window and the selected row behind storedRow(). A
 * filter edit runs in a fixed order: change the filters, call rerun(), refill the page through the
 * window, then emit the refresh and save signals.
 */
#include "ContextSignalsPage.h"

#include "ContextDockWidget.h"
#include "DataContainer.h"
#include "DataFilter.h"
#include "DataFilterChoice.h"
#include "DataFilterDialog.h"
#include "Settings.h"
#include "SignalDataFilters.h"

#include <QListWidget>
#include <QPushButton>

#include <memory>

// Connects widgets the window already owns; the page creates none. The window is also the QObject
// parent, so it deletes the page.
ContextSignalsPage::ContextSignalsPage(ContextDockWidget* window) : QObject(window), window(window)
{
    // Both buttons share one slot, which reads the new state from the Symmetric button alone.
    connect(window->m_signalsSymmetricPushButton, &QPushButton::clicked, this,
            &ContextSignalsPage::signalSetClicked);
    connect(window->m_signalsAsymmetricPushButton, &QPushButton::clicked, this,
            &ContextSignalsPage::signalSetClicked);
    QListWidget* list = window->m_signalsDataFiltersListWidget;
    connect(list, &QListWidget::itemActivated, this, &ContextSignalsPage::itemActivated);
    connect(list, &QListWidget::itemClicked, this, &ContextSignalsPage::itemActivated);
    connect(list, &QListWidget::itemEntered, this, &ContextSignalsPage::itemEntered);
    connect(window->m_signalsDataFiltersModifyPushButton, &QPushButton::clicked, this,
            &ContextSignalsPage::modifyClicked);
    connect(window->m_signalsDataFiltersRemovePushButton, &QPushButton::clicked, this,
            &ContextSignalsPage::removeClicked);
    connect(window->m_signalsDataFiltersMoveUpPushButton, &QPushButton::clicked, this,
            &ContextSignalsPage::moveUpClicked);
    connect(window->m_signalsDataFiltersMoveDownPushButton, &QPushButton::clicked, this,
            &ContextSignalsPage::moveDownClicked);
    // With tracking off, itemEntered comes only while a mouse button is held down, and a plain
    // hover would get no tool tip.
    list->setMouseTracking(true);
    window->m_signalsDataFiltersGroupBoxLayout->setSpacing(6);
    window->m_signalsDataFiltersToolButtonLayout->setSpacing(14);
}

// The range test rests on the numeric order of the SensorKind values, so adding or moving a kind
// between Hfd and Tdp changes which sensors the page serves.
bool ContextSignalsPage::bound() const
{
    const Settings* settings = window->currentSettings();
    return settings && window->currentDataContainer() && settings->sensorKind >= SensorKind::Hfd &&
           settings->sensorKind <= SensorKind::Tdp;
}

// Passes both pointers on unchecked, so callers first make sure that bound() is true.
SignalDataFilters ContextSignalsPage::filters() const
{
    return SignalDataFilters(window->currentSettings(), window->currentDataContainer());
}

// Rebuilds the list from nothing and restores the selection from storedRow(). Setting the checked
// button or the current row from code emits neither clicked nor itemClicked, so a refill does not
// run the page's own slots.
void ContextSignalsPage::updateGui()
{
    QListWidget* list = window->m_signalsDataFiltersListWidget;
    // A rebuilt list forgets the item whose span was shown.
    window->m_activeDataFilterItem = nullptr;
    list->clear();
    if (!bound()) {
        clear();
        return;
    }
    const Settings* settings = window->currentSettings();
    const SignalDataFilters filters = this->filters();
    // One flag, settings->symmetric, picks the set for every sensor with two lists. For kinds
    // other than Hfd, true therefore means downstream and false upstream.
    if (filters.hasTwoLists()) {
        window->rawSignals->layout()->setContentsMargins(0, 0, 0, 0);
        const bool hfd = settings->sensorKind == SensorKind::Hfd;
        window->m_signalsSymmetricPushButton->setText(hfd ? tr("Symmetric") : tr("Downstream"));
        window->m_signalsSymmetricPushButton->setToolTip(hfd ? tr("Show the symmetric signals")
                                                             : tr("Show the downstream signals"));
        window->m_signalsAsymmetricPushButton->setText(hfd ? tr("Asymmetric") : tr("Upstream"));
        window->m_signalsAsymmetricPushButton->setToolTip(hfd ? tr("Show the asymmetric signals")
                                                              : tr("Show the upstream signals"));
        window->m_signalsButtonWidget->show();
        (settings->symmetric ? window->m_signalsSymmetricPushButton : window->m_signalsAsymmetricPushButton)
            ->setChecked(true);
    } else {
        window->rawSignals->layout()->setContentsMargins(0, 12, 0, 0);
        window->m_signalsButtonWidget->hide();
    }
    for (const DataFilter* filter : filters.shown())
        list->addItem(SignalDataFilters::text(filter));
    const int row = filters.storedRow();
    // The stored row may not fit the list shown now: row 3 with three filters (rows 0 to 2)
    // becomes -1, which selects nothing.
    list->setCurrentRow(row >= 0 && row < list->count() ? row : -1);
    // The buttons depend on the list having entries, not on a selected row, so their slots can
    // meet a current row of -1.
    const bool any = list->count() > 0;
    for (QPushButton* button :
         {window->m_signalsDataFiltersModifyPushButton, window->m_signalsDataFiltersRemovePushButton,
          window->m_signalsDataFiltersMoveUpPushButton, window->m_signalsDataFiltersMoveDownPushButton})
        button->setEnabled(any);
}

// updateGui falls back to this when bound() is false. Checking the button here leaves the
// symmetric flag in the settings as it was.
void ContextSignalsPage::clear()
{
    window->m_signalsSymmetricPushButton->setChecked(true);
    window->m_signalsDataFiltersListWidget->clear();
    window->m_signalsDataFiltersModifyPushButton->setEnabled(false);
    window->m_signalsDataFiltersRemovePushButton->setEnabled(false);
    window->m_activeDataFilterItem = nullptr;
}

// The flag is written before the window refreshes, because updateGui reads it to choose the
// checked button. Clicking the set already shown refreshes again but asks for no save.
void ContextSignalsPage::signalSetClicked()
{
    if (!bound())
        return;
    Settings* settings = window->currentSettings();
    const bool symmetric = window->m_signalsSymmetricPushButton->isChecked();
    const bool changed = settings->symmetric != symmetric;
    settings->symmetric = symmetric;
    window->updateSignalsGui();
    emit window->signalsDataFilterHideRegion();
    if (settings->sensorKind == SensorKind::HrmRawTemperatures)
        emit window->updateSignalsHrmTemperaturesGuiRequired();
    else
        emit window->updateSignalsGuiRequired();
    // The shown signal set is stored with the sensor.
    if (changed)
        emit window->saveRequired();
}

// Works as a toggle. The first click on an item makes it active and shades its span; a second
// click on the same item hides the span and leaves none active, while the stored row stays.
void ContextSignalsPage::itemActivated(QListWidgetItem* item)
{
    if (!item || !bound())
        return;
    if (item == window->m_activeDataFilterItem) {
        emit window->signalsDataFilterHideRegion();
        window->m_activeDataFilterItem = nullptr;
        return;
    }
    window->m_activeDataFilterItem = item;
    // Stored before the signal goes out, since the signal itself carries no row.
    filters().storedRow() = window->m_signalsDataFiltersListWidget->row(item);
    emit window->signalsDataFilterShowRegion();
}

// The text is made on hover, so it describes the filter as it stands then. The row test guards the
// at() call.
void ContextSignalsPage::itemEntered(QListWidgetItem* item)
{
    if (!item || !bound())
        return;
    const SignalDataFilters filters = this->filters();
    const int row = window->m_signalsDataFiltersListWidget->row(item);
    if (row >= 0 && row < filters.shown().size())
        item->setToolTip(filters.toolTip(filters.shown().at(row)));
}

void ContextSignalsPage::modifyClicked()
{
    if (!bound())
        return;
    SignalDataFilters filters = this->filters();
    const int row = window->m_signalsDataFiltersListWidget->currentRow();
    if (row < 0 || row >= filters.shown().size())
        return;
    const int kind = window->currentSettings()->sensorKind;
    // The dialog sees a copy, so a cancelled dialog leaves the filter untouched.
    const std::unique_ptr<DataFilter> shown(filters.dialogCopy(filters.shown().at(row)));
    // The copy is declared before the dialog and so outlives it.
    DataFilterDialog dialog(window->parentWidget(), filters.dialogLabels(),
                            kind == SensorKind::Hfd || kind == SensorKind::HrmRawTemperatures,
                            filters.displayMultiplier(), shown.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    filters.modify(row, DataFilterChoice::fromDialog(dialog));
    // The modified filter stays the selected one, whose span is shaded below.
    filters.storedRow() = row;
    // The extraction comes before the refreshes, so that they show results of the changed filter.
    filters.rerun();
    window->updateSignalsGui();
    if (kind == SensorKind::Dynagage)
        emit window->updateCalculationsGuiRequired();
    emit window->updateSignalsGuiRequiredNoZoomOut();
    // Takes down a span shaded earlier before the modified filter's span is shaded.
    emit window->signalsDataFilterHideRegion();
    emit window->signalsDataFilterShowRegion();
    emit window->updateVisualizeQuickViewRequired();
    emit window->updateVisualizeRequired();
    emit window->saveRequired();
}

void ContextSignalsPage::removeClicked()
{
    if (!bound())
        return;
    SignalDataFilters filters = this->filters();
    // A false result ends the slot before anything is extracted, refreshed or saved.
    if (!filters.remove(window->m_signalsDataFiltersListWidget->currentRow()))
        return;
    const int kind = window->currentSettings()->sensorKind;
    filters.rerun();
    // The removed filter may be the one whose span is shaded, so no item stays active and the span
    // is hidden at the end.
    window->m_activeDataFilterItem = nullptr;
    window->updateSignalsGui();
    window->updateKValuesInUse();
    emit window->updateSignalsGuiRequiredNoZoomOut();
    if (kind == SensorKind::Dynagage)
        emit window->updateCalculationsGuiRequired();
    emit window->updateVisualizeQuickViewRequired();
    emit window->updateVisualizeRequired();
    emit window->saveRequired();
    emit window->signalsDataFilterHideRegion();
}

void ContextSignalsPage::moveUpClicked()
{
    move(-1);
}

void ContextSignalsPage::moveDownClicked()
{
    move(1);
}

// The two callers pass -1 for up and 1 for down. When the filters refuse the move, nothing is
// extracted or saved.
void ContextSignalsPage::move(int step)
{
    if (!bound())
        return;
    SignalDataFilters filters = this->filters();
    if (!filters.move(window->m_signalsDataFiltersListWidget->currentRow(), step))
        return;
    filters.rerun();
    window->updateSignalsGui();
    window->updateKValuesInUse();
    if (window->currentSettings()->sensorKind == SensorKind::Dynagage)
        emit window->updateCalculationsGuiRequired();
    emit window->updateSignalsGuiRequiredNoZoomOut();
    emit window->updateVisualizeQuickViewRequired();
    emit window->updateVisualizeRequired();
    emit window->saveRequired();
}

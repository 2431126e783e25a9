/*
 * Connects the window's K-value widgets to the current period and writes the user's choices back
 * to it. The day and position lists decide which K-value is meant: currentKValue reads them and
 * returns the day's or the period's entry, so updateGui fills both lists before it asks. An edit
 * is stored first, then announced through the window, and the graph pages are refreshed after it.
 * A change of type also raises kValueTypeChanged, which the next regression or manual update turns
 * into a single recalculation.
 */
#include "ContextKValuesPage.h"

#include "ContextDockWidget.h"
#include "DataContainer.h"
#include "Days.h"
#include "Settings.h"
#include "TypedNumber.h"

namespace
{
// A fit that could not be made (fewer than two rows, or rows that all share
// one s/a) shows empty fields, never 0 or "nan".
QString fitted(const KValueRegression& fit, double value)
{
    return fit.isFit() ? TypedNumber::text(value) : QString();
}
} // namespace

ContextKValuesPage::ContextKValuesPage(ContextDockWidget* window) : QObject(window), window(window)
{
    // The widgets belong to the window, which must have created them before it makes this object.
    connect(window->m_kValuesAnalyzePushButton, &QPushButton::clicked, window,
            &ContextDockWidget::kValuesAnalyzePushButtonClicked);
    connect(window->m_kValuesVisualizePushButton, &QPushButton::clicked, window,
            &ContextDockWidget::kValuesVisualizePushButtonClicked);
    // activated comes only from the user's choice, so updateGui and clear can set the combo boxes
    // without setting off these handlers.
    connect(window->m_kValuesBasedOnComboBox, qOverload<int>(&QComboBox::activated), this,
            &ContextKValuesPage::basedOnActivated);
    // valueChanged also follows a setValue from code, which is why updateGui and clear block this
    // box's signals.
    connect(window->m_kValuesWindowSizeSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &ContextKValuesPage::windowSizeValueChanged);
    connect(window->m_kValuesDayComboBox, qOverload<int>(&QComboBox::activated), this,
            &ContextKValuesPage::dayActivated);
    connect(window->m_kValuesPositionComboBox, qOverload<int>(&QComboBox::activated), this,
            &ContextKValuesPage::positionActivated);
    connect(window->m_kValuesTypeComboBox, qOverload<int>(&QComboBox::activated), this,
            &ContextKValuesPage::typeActivated);
    connect(window->m_kValuesManualValueLineEdit, &QLineEdit::editingFinished, this,
            &ContextKValuesPage::manualValueEditingFinished);
}

QDate ContextKValuesPage::shownDay() const
{
    // The day travels as the item's data, set in updateGui, and is not worked out from the label.
    return Days::ofEntry(window->m_kValuesDayComboBox->currentData());
}

Period* ContextKValuesPage::currentPeriod() const
{
    Settings* settings = window->currentSettings();
    return settings ? settings->periods.current() : nullptr;
}

KValue* ContextKValuesPage::currentKValue() const
{
    Period* period = currentPeriod();
    if (!period)
        return nullptr;
    // The shown day must have an entry even when the K-values are not based on a moving window,
    // although the period's own K-value is returned then. Callers edit the K-value through the
    // returned pointer.
    KValuePeriod* day = period->kValuePeriod(shownDay());
    if (!day)
        return nullptr;
    const int position = window->m_kValuesPositionComboBox->currentIndex();
    return period->kValuesBasedOn == KValuesBasis::MovingWindow ? day->kValue(position)
                                                                : period->kValue(position);
}

void ContextKValuesPage::updateGui()
{
    Period* period = currentPeriod();
    Settings* settings = window->currentSettings();
    DataContainer* data = window->currentDataContainer();
    if (!period || !settings)
        return;
    {
        // Unblocked, a differing size would run windowSizeValueChanged, which recalculates the
        // K-values and calls this method again.
        const QSignalBlocker blocker(window->m_kValuesWindowSizeSpinBox);
        window->m_kValuesWindowSizeSpinBox->setValue(period->kValuesWindowSize);
    }
    // The basis is stored as this box's index, just as basedOnActivated writes it, so the entries
    // must keep the order of KValuesBasis.
    window->m_kValuesBasedOnComboBox->setCurrentIndex(period->kValuesBasedOn);
    const bool movingWindow = period->kValuesBasedOn == KValuesBasis::MovingWindow;
    window->m_kValuesWindowSizeSpinBox->setEnabled(movingWindow);
    window->m_kValuesDayComboBox->setEnabled(movingWindow);

    QComboBox* days = window->m_kValuesDayComboBox;
    days->clear();
    const QStringList labels = period->kValuePeriodStrings();
    // Labels and entries are paired by index and the loop stops at the shorter list: three labels
    // and two entries give two items. The date attached to each item identifies the day whatever
    // its place in the list.
    const QList<KValuePeriod> entries = period->kValuePeriods.value(period->kValuesWindowSize);
    for (int i = 0; i < qMin(labels.size(), entries.size()); ++i)
        days->addItem(labels.at(i), entries.at(i).endDate);
    // findData gives -1 for a day that is not listed, and qMax turns that into the first entry.
    // The day then shown is stored, so that the settings and the list agree.
    days->setCurrentIndex(qMax(0, days->findData(settings->kValueDay)));
    settings->kValueDay = shownDay();
    if (!period->kValuePeriod(settings->kValueDay))
        return;

    QComboBox* positions = window->m_kValuesPositionComboBox;
    // The names are cut to numPositions. mid takes a negative length as everything up to the end,
    // hence the lower bound of 0.
    positions->clear();
    if (data)
        positions->addItems(data->positionsStringList().mid(0, qMax(0, data->numPositions)));
    // This has to come before currentKValue, which reads the position from this box.
    positions->setCurrentIndex(settings->kValuePosition);

    const KValue* kValue = currentKValue();
    if (!kValue)
        return;
    // The type serves as the index of both the combo box and the stacked page, so KValueType, the
    // entries and the pages must share one order.
    window->m_kValuesTypeComboBox->setCurrentIndex(kValue->type);
    window->m_kValuesTypeStackedWidget->setCurrentIndex(kValue->type);
    const KValueRegression& automatic = kValue->automatic;
    window->m_kValuesAutomaticAValueLineEdit->setText(fitted(automatic, automatic.kValueA));
    window->m_kValuesAutomaticSMinusAValueLineEdit->setText(fitted(automatic, automatic.kValueSMinusA));
    window->m_kValuesAutomaticAverageValueLineEdit->setText(fitted(automatic, automatic.kValueAverage));
    showRegression(kValue);
    showManualValue(kValue);
}

void ContextKValuesPage::showRegression(const KValue* kValue)
{
    const KValueRegression& regression = kValue->regression;
    window->m_kValuesRegressionAValueLineEdit->setText(fitted(regression, regression.kValueA));
    window->m_kValuesRegressionSMinusAValueLineEdit->setText(fitted(regression, regression.kValueSMinusA));
    window->m_kValuesRegressionAverageValueLineEdit->setText(fitted(regression, regression.kValueAverage));
}

void ContextKValuesPage::showManualValue(const KValue* kValue)
{
    window->m_kValuesManualValueLineEdit->setText(TypedNumber::textIfFinite(kValue->manualValue));
}

void ContextKValuesPage::clear()
{
    window->m_kValuesBasedOnComboBox->setCurrentIndex(0);
    {
        QSpinBox* size = window->m_kValuesWindowSizeSpinBox;
        // Unblocked, the minimum would be stored as the window size of a period that is still
        // current.
        const QSignalBlocker blocker(size);
        size->setValue(size->minimum());
    }
    window->m_kValuesDayComboBox->setEnabled(false);
    window->m_kValuesDayComboBox->clear();
    window->m_kValuesPositionComboBox->clear();
    window->m_kValuesTypeComboBox->setCurrentIndex(0);
    window->m_kValuesTypeStackedWidget->setCurrentIndex(0);
    for (QLineEdit* edit :
         {window->m_kValuesAutomaticSMinusAValueLineEdit, window->m_kValuesAutomaticAValueLineEdit,
          window->m_kValuesAutomaticAverageValueLineEdit, window->m_kValuesRegressionSMinusAValueLineEdit,
          window->m_kValuesRegressionAValueLineEdit, window->m_kValuesRegressionAverageValueLineEdit,
          window->m_kValuesManualValueLineEdit})
        edit->clear();
    // A pending type change is dropped, so that it cannot set off a recalculation for the K-value
    // shown next.
    kValueTypeChanged = false;
}

void ContextKValuesPage::refreshOtherPages()
{
    // This page is left out: callers that need its fields refreshed call updateGui themselves.
    window->updateFluxDensityGui();
    window->updateFluxDensity3DGui();
    window->updateFlowRateGui();
    window->updateFlowRate3DGui();
}

void ContextKValuesPage::basedOnActivated(int index)
{
    Period* period = currentPeriod();
    if (!period)
        return;
    period->kValuesBasedOn = index;
    window->emitKValuesEdited();
    // Enables or disables the window size and the day list for the new basis and shows the K-value
    // that now applies.
    updateGui();
    refreshOtherPages();
}

void ContextKValuesPage::windowSizeValueChanged(int value)
{
    Period* period = currentPeriod();
    if (!period)
        return;
    // The size is set and the K-values are calculated before updateGui, which lists the days kept
    // under the new size.
    period->setKValuesWindowSize(value);
    if (DataContainer* data = window->currentDataContainer())
        data->calculateKValuesCurrentPeriod();
    window->emitKValuesEdited();
    updateGui();
    refreshOtherPages();
}

void ContextKValuesPage::dayActivated(int)
{
    Settings* settings = window->currentSettings();
    if (!settings)
        return;
    const QDate day = shownDay();
    // activated also comes when the shown entry is chosen again, which is no change.
    if (day == settings->kValueDay)
        return;
    // Another day changes what is shown but no K-value, so the views are told to refresh and
    // neither a save nor a recalculation is asked for.
    settings->kValueDay = day;
    emit window->updateKValuesGuiRequired();
    emit window->updateKValuesVisualizeGuiRequired();
    emit window->updateVisualizeQuickViewRequired();
    emit window->updateVisualizeRequired();
    updateGui();
}

void ContextKValuesPage::positionActivated(int index)
{
    Settings* settings = window->currentSettings();
    if (!settings || index == settings->kValuePosition)
        return;
    // As with the day, this is stored before the signals, so that a view reading the settings in
    // response finds the new position.
    settings->kValuePosition = index;
    emit window->updateKValuesGuiRequired();
    emit window->updateKValuesVisualizeGuiRequired();
    emit window->updateVisualizeQuickViewRequired();
    emit window->updateVisualizeRequired();
    updateGui();
}

void ContextKValuesPage::typeActivated(int index)
{
    // The stacked page follows the choice even when there is no K-value to change. Its fields need
    // no refill, since updateGui fills the automatic, regression and manual ones together.
    window->m_kValuesTypeStackedWidget->setCurrentIndex(index);
    KValue* kValue = currentKValue();
    if (!kValue || kValue->type == index)
        return;
    kValue->type = index;
    // Raised before the edit is announced, so that an update arriving in response already finds
    // it.
    kValueTypeChanged = true;
    window->emitKValuesEdited();
    refreshOtherPages();
}

void ContextKValuesPage::manualValueEditingFinished()
{
    KValue* kValue = currentKValue();
    if (!kValue)
        return;
    double value = 0.0;
    // Only a finite number is a K-value; anything else brings the stored one back.
    if (!TypedNumber::read(window->m_kValuesManualValueLineEdit->text(), &value)) {
        showManualValue(kValue);
        return;
    }
    // Leaving the field without a change is no edit.
    if (value == kValue->manualValue)
        return;
    // The K-value's type stays as it is, so kValueTypeChanged is not raised for a new number.
    kValue->manualValue = value;
    window->emitKValuesEdited();
    refreshOtherPages();
}

void ContextKValuesPage::updateKValueRegression()
{
    const KValue* kValue = currentKValue();
    if (!kValue)
        return;
    showRegression(kValue);
    if (kValueTypeChanged) {
        // Lowered before the signal, so that a further update arriving during the recalculation
        // does not ask for a second one.
        kValueTypeChanged = false;
        emit window->recalculateFromKValues();
    }
    emit window->updateVisualizeQuickViewRequired();
    emit window->updateVisualizeRequired();
    emit window->saveRequired();
    refreshOtherPages();
}

void ContextKValuesPage::updateKValueManual()
{
    const KValue* kValue = currentKValue();
    if (!kValue)
        return;
    // Without a type change this field is all that is refreshed; the recalculation, the view
    // updates and the save are left to updateKValueManualReleased.
    showManualValue(kValue);
    if (kValueTypeChanged) {
        kValueTypeChanged = false;
        emit window->recalculateFromKValues();
    }
}

void ContextKValuesPage::updateKValueManualReleased()
{
    if (!currentKValue())
        return;
    // Asked for whatever kValueTypeChanged says, and ahead of the view updates, which are to show
    // the new results.
    emit window->recalculateFromKValues();
    emit window->updateVisualizeQuickViewRequired();
    emit window->updateVisualizeRequired();
    emit window->saveRequired();
    refreshOtherPages();
}

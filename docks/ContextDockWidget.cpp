/*
 * Puts the page objects on the form's widgets and passes the main window's refresh and clear calls
 * on to them. The bound settings and data pair is shared state: setSettingsAndData swaps it before
 * refreshing the pages, and clear puts the blank pair back. A K-value edit leaves through
 * emitKValuesEdited as one chain of signals.
 */
#include "ContextDockWidget.h"

#include "ContextFlowRatePage.h"
#include "ContextFluxDensityPage.h"
#include "ContextKValuesPage.h"
#include "ContextSignalsPage.h"
#include "ContextVisualizePage.h"
#include "Settings.h"

#include <QStackedWidget>

ContextDockWidget::ContextDockWidget(QWidget* parent, Visualize* visualize, Settings* settings,
                                     DataContainer* data)
    : QDockWidget(parent), m_visualize(visualize), m_settings(settings), m_dataContainer(data),
      m_blankSettings(settings), m_blankDataContainer(data)
{
    // The form must exist before the pages, which work on its widgets, as the flow rate page does
    // with window->flowRate.
    setupUi(this);
    m_signalsPage = new ContextSignalsPage(this);
    m_kValuesPage = new ContextKValuesPage(this);
    m_fluxDensityPage = new ContextFluxDensityPage(this);
    m_flowRatePage = new ContextFlowRatePage(this);
    m_visualizePage = new ContextVisualizePage(this, visualize);
    switchContext(0);
}

ContextDockWidget::~ContextDockWidget() = default;

void ContextDockWidget::updateFluxDensityGui()
{
    m_fluxDensityPage->updateGui();
}

void ContextDockWidget::updateFluxDensity3DGui()
{
    m_fluxDensityPage->update3DGui();
}

void ContextDockWidget::updateFlowRateGui()
{
    m_flowRatePage->updateGui();
}

void ContextDockWidget::updateFlowRate3DGui()
{
    m_flowRatePage->update3DGui();
}

void ContextDockWidget::updateKValuesInUse()
{
    // The K-values page is refreshed for HFD sensors alone, while the calls below run for every
    // kind. On the flow rate page the 2D refresh must precede the 3D one, which relies on the
    // group visibility the first has set.
    if (m_settings && m_settings->sensorKind == SensorKind::Hfd)
        updateKValuesGui();
    updateFluxDensityGui();
    updateFluxDensity3DGui();
    updateFlowRateGui();
    updateFlowRate3DGui();
}

void ContextDockWidget::emitKValuesEdited()
{
    // Directly connected slots run inside the emit, so the recalculation is done before the views
    // are told to refresh.
    emit recalculateFromKValues();
    emit updateKValuesGuiRequired();
    emit updateKValuesVisualizeGuiRequired();
    emit updateFluxDensityGuiRequired();
    emit updateFluxDensity3DGuiRequired();
    emit updateFlowRateGuiRequired();
    emit updateFlowRate3DGuiRequired();
    emit updateVisualizeQuickViewRequired();
    emit updateVisualizeRequired();
    emit saveRequired();
}

void ContextDockWidget::setSettingsAndData(Settings* newSettings, DataContainer* newData)
{
    // One null argument rejects both, so settings and data of different sensors are never bound
    // together.
    if (!newSettings || !newData)
        return;
    m_settings = newSettings;
    m_dataContainer = newData;
    updateGui();
}

void ContextDockWidget::switchContext(int index)
{
    // An index without a page leaves the current one showing. The loop therefore compares with
    // currentIndex() and not with index: for 2 on an existing page, page 2 gets Preferred and the
    // others Ignored.
    m_stackedWidget->setCurrentIndex(index);
    // Only the page on screen claims room, so a page of many controls does
    // not keep the window wide while another one is shown.
    for (int i = 0; i < m_stackedWidget->count(); ++i)
        m_stackedWidget->widget(i)->setSizePolicy(
            i == m_stackedWidget->currentIndex() ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                                                 : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    m_stackedWidget->updateGeometry();
}

int ContextDockWidget::currentPageIndex() const
{
    return m_stackedWidget->currentIndex();
}

void ContextDockWidget::clear()
{
    // The Visualize page keeps its contents here; visualizeClear resets it separately.
    switchContext(0);
    m_signalsPage->clear();
    m_kValuesPage->clear();
    m_fluxDensityPage->clear();
    m_flowRatePage->clear();
    // The deselected sensor may be freed next; nothing here may point into it.
    m_settings = m_blankSettings;
    m_dataContainer = m_blankDataContainer;
}

void ContextDockWidget::updateGui()
{
    updateSignalsGui();
    updateKValuesInUse();
}

void ContextDockWidget::updateSignalsGui()
{
    m_signalsPage->updateGui();
}

void ContextDockWidget::updateKValuesGui()
{
    m_kValuesPage->updateGui();
}

void ContextDockWidget::updateKValueRegression()
{
    m_kValuesPage->updateKValueRegression();
}

void ContextDockWidget::updateKValueManual()
{
    m_kValuesPage->updateKValueManual();
}

void ContextDockWidget::updateKValueManualReleased()
{
    m_kValuesPage->updateKValueManualReleased();
}

void ContextDockWidget::visualizeClear()
{
    m_visualizePage->clear();
}

void ContextDockWidget::updateVisualizeGui()
{
    m_visualizePage->updateGui();
}

void ContextDockWidget::visualizeTabSelected(QString name)
{
    m_visualizePage->tabSelected(name);
}

void ContextDockWidget::visualizeDataFiltersUpdate()
{
    m_visualizePage->dataFiltersUpdate();
}

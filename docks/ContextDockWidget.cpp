#include "ContextDockWidget.h"

#include <QStackedWidget>

ContextDockWidget::ContextDockWidget(QWidget* parent, Visualize* visualize, Settings* settings,
                                     DataContainer* data)
    : QDockWidget(tr("Context"), parent), visualize(visualize), settings(settings), data(data)
{
    setObjectName("ContextDockWidget");
    m_stackedWidget = new QStackedWidget(this);
    for (const char* name :
         {"empty", "rawSignals", "kValues", "calculations", "fluxDensity", "flowRate", "visualize"}) {
        auto* page = new QWidget(m_stackedWidget);
        page->setObjectName(name);
        m_stackedWidget->addWidget(page);
    }
    setWidget(m_stackedWidget);
}

void ContextDockWidget::setSettingsAndData(Settings* newSettings, DataContainer* newData)
{
    settings = newSettings;
    data = newData;
    updateGui();
}

void ContextDockWidget::switchContext(int index)
{
    m_stackedWidget->setCurrentIndex(index);
}

int ContextDockWidget::currentPageIndex() const
{
    return m_stackedWidget->currentIndex();
}

void ContextDockWidget::clear()
{
    m_stackedWidget->setCurrentIndex(0);
}

// The module pages fill themselves from the current pair; until they exist
// there is nothing to refresh.
void ContextDockWidget::visualizeClear() {}
void ContextDockWidget::updateVisualizeGui() {}
void ContextDockWidget::updateGui() {}
void ContextDockWidget::updateSignalsGui() {}
void ContextDockWidget::updateKValuesGui() {}
void ContextDockWidget::updateKValueRegression() {}
void ContextDockWidget::updateKValueManual() {}
void ContextDockWidget::updateKValueManualReleased() {}
void ContextDockWidget::visualizeTabSelected(QString) {}
void ContextDockWidget::visualizeDataFiltersUpdate() {}

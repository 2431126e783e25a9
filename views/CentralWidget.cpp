#include "CentralWidget.h"

#include "DataContainer.h"
#include "Settings.h"
#include "Visualize.h"

#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
const char* const PageNames[] = {"empty",       "rawSignals", "kValues",  "calculations",
                                 "fluxDensity", "flowRate",   "visualize"};
}

CentralWidget::CentralWidget(QWidget* parent, Visualize* visualize, Settings* settings,
                             DataContainer* container)
    : QWidget(parent), visualizeModel(visualize), settings(settings), container(container)
{
    setWindowTitle(tr("Central widget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    layout->addLayout(buttons);
    m_signalsPushButton = addModuleButton(tr("Signals"), tr("Switch to the raw signals view"));
    m_kValuesPushButton = addModuleButton(tr("K-values"), tr("Switch to the K-value calculation view"));
    m_calculationsPushButton =
        addModuleButton(tr("Calculations"), tr("Switch to the dynagage calculations view"));
    m_fluxDensityPushButton = addModuleButton(tr("Flux density"), tr("Switch to the sap flux density view"));
    m_flowRatePushButton = addModuleButton(tr("Flow rate"), tr("Switch to the sap flow rate view"));
    m_visualizePushButton = addModuleButton(tr("Visualise"), tr("Switch to visualization view"));
    for (QPushButton* button : moduleButtons())
        buttons->addWidget(button);

    m_stackedWidget = new QStackedWidget(this);
    layout->addWidget(m_stackedWidget, 1);
    for (const char* name : PageNames) {
        auto* page = new QWidget(m_stackedWidget);
        page->setObjectName(name);
        auto* pageLayout = new QVBoxLayout(page);
        if (QLatin1String(name) == QLatin1String("visualize")) {
            m_visualizeTabWidget = new QTabWidget(page);
            m_visualizeTabWidget->setTabPosition(QTabWidget::South);
            pageLayout->addWidget(m_visualizeTabWidget);
        } else if (QLatin1String(name) == QLatin1String("empty")) {
            auto* hint = new QLabel(tr("To get started: add data files to the Files window.\n\n"
                                       "Do not forget to customize the sensor and wood \n"
                                       "properties in the Settings window for each sensor."),
                                    page);
            hint->setAlignment(Qt::AlignCenter);
            pageLayout->addWidget(hint);
        }
        m_stackedWidget->addWidget(page);
    }
    connect(m_visualizeTabWidget, &QTabWidget::currentChanged, this, &CentralWidget::visualizeTabChanged);

    quickViewDockWidget = new QDockWidget(tr("Quick View"), this);
    quickViewDockWidget->setObjectName("quickViewDockWidget");
    quickViewDockWidget->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                     QDockWidget::DockWidgetFloatable);
    quickViewDockWidget->setWidget(new QWidget(quickViewDockWidget));
    quickViewDockWidget->hide();
    quickViewDockWidget->setFloating(true);
    quickViewDockWidget->resize(600, 300);
    quickViewDockWidget->installEventFilter(this);

    for (QPushButton* button : moduleButtons()) {
        connect(button, &QPushButton::clicked, this, qOverload<bool>(&CentralWidget::buttonClicked));
        connect(button, &QPushButton::clicked, this, &CentralWidget::raiseContext);
    }
    clear();
}

QPushButton* CentralWidget::addModuleButton(const QString& text, const QString& toolTip)
{
    auto* button = new QPushButton(text, this);
    button->setToolTip(toolTip);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setMinimumSize(120, 20);
    button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    return button;
}

QList<QPushButton*> CentralWidget::moduleButtons() const
{
    return {m_signalsPushButton,     m_kValuesPushButton,  m_calculationsPushButton,
            m_fluxDensityPushButton, m_flowRatePushButton, m_visualizePushButton};
}

void CentralWidget::showOnlyButtons(const QList<QPushButton*>& buttons)
{
    for (QPushButton* button : moduleButtons())
        button->setVisible(buttons.contains(button));
}

void CentralWidget::setSettingsAndData(Settings* newSettings, DataContainer* newContainer)
{
    if (!newSettings || !newContainer)
        return;
    settings = newSettings;
    container = newContainer;
    nonSapFlowSensor = nullptr;
    // Modules each sensor kind offers, by kind 0 HFD, 1 and 2 HRM, 3 Dynagage, 4 TDP.
    QList<QPushButton*> offered{m_signalsPushButton};
    switch (settings->sensorKind) {
    case 0:
        offered << m_kValuesPushButton << m_fluxDensityPushButton;
        break;
    case 3:
        offered << m_calculationsPushButton;
        break;
    default:
        offered << m_fluxDensityPushButton;
    }
    offered << m_flowRatePushButton << m_visualizePushButton;
    m_fluxDensityPushButton->setText(
        settings->sensorKind == 1 || settings->sensorKind == 2 ? tr("Sap velocity") : tr("Flux density"));
    showOnlyButtons(offered);
    m_signalsPushButton->setChecked(true);
    m_stackedWidget->setCurrentIndex(1);
}

void CentralWidget::setCurrentModule(QString moduleName)
{
    const int page =
        QStringList{"rawSignals", "kValues", "calculations", "fluxDensity", "flowRate", "visualize"}.indexOf(
            moduleName);
    if (page < 0)
        return;
    QPushButton* button = moduleButtons().at(page);
    if (button == m_visualizePushButton)
        button->show();
    button->setChecked(true);
    buttonClicked(false);
}

void CentralWidget::setNonSapFlowSensor(Sensor* sensor)
{
    if (!sensor)
        return;
    settings = nullptr;
    container = nullptr;
    nonSapFlowSensor = sensor;
    showOnlyButtons({m_visualizePushButton});
}

void CentralWidget::setNonQeltFile()
{
    settings = nullptr;
    container = nullptr;
    nonSapFlowSensor = nullptr;
    showOnlyButtons({m_visualizePushButton});
}

void CentralWidget::setFilesSelectionPath(QStringList path)
{
    filesSelectionPath = path;
}

void CentralWidget::clear()
{
    settings = nullptr;
    container = nullptr;
    nonSapFlowSensor = nullptr;
    showOnlyButtons({});
    m_stackedWidget->setCurrentIndex(0);
}

void CentralWidget::buttonClicked(bool)
{
    if (settings && container && container->recalculationRequired) {
        switch (settings->sensorKind) {
        case 0:
            emit recalculateFromKValues();
            emit updateContextKValuesGui();
            break;
        case 2:
            emit recalculateFromRawVelocity();
            break;
        case 3:
            emit recalculateFromCalculations();
            break;
        default:
            emit recalculateFromFluxDensityOrVelocity();
        }
    }
    const QList<QPushButton*> buttons = moduleButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (!buttons.at(i)->isChecked())
            continue;
        m_stackedWidget->setCurrentIndex(i + 1);
        if (settings)
            settings->currentModuleName = PageNames[i + 1];
    }
    emit buttonClicked(m_stackedWidget->currentIndex());
}

QString CentralWidget::currentPageName() const
{
    return m_stackedWidget->currentWidget()->objectName();
}

int CentralWidget::currentPageIndex() const
{
    return m_stackedWidget->currentIndex();
}

bool CentralWidget::hasVisualizeGraph() const
{
    return m_visualizeTabWidget->currentIndex() >= 0;
}

void CentralWidget::visualizeClear()
{
    const QSignalBlocker blocker(m_visualizeTabWidget);
    while (m_visualizeTabWidget->count() > 0)
        delete m_visualizeTabWidget->widget(0);
}

void CentralWidget::updateVisualizeGui()
{
    visualizeClear();
    const QSignalBlocker blocker(m_visualizeTabWidget);
    for (const VisualizeGraph& graph : visualizeModel->graphs)
        m_visualizeTabWidget->addTab(new QWidget(m_visualizeTabWidget), graph.name);
}

void CentralWidget::visualizeTabChanged(int index)
{
    VisualizeGraph* graph = visualizeModel->graph(index);
    if (!graph || index >= m_visualizeTabWidget->count())
        return;
    visualizeModel->currentGraphIndex = index;
    {
        const QSignalBlocker blocker(m_visualizeTabWidget);
        m_visualizeTabWidget->setCurrentIndex(index);
    }
    emit saveRequired();
    emit visualizeTabSelected(graph->name);
}

void CentralWidget::visualizeGraphAdded(QString name)
{
    m_visualizeTabWidget->addTab(new QWidget(m_visualizeTabWidget), name);
}

void CentralWidget::visualizeGraphRemoved(QString name)
{
    for (int i = 0; i < m_visualizeTabWidget->count(); ++i)
        if (m_visualizeTabWidget->tabText(i) == name)
            delete m_visualizeTabWidget->widget(i);
}

void CentralWidget::visualizeGraphRenamed(QString oldName, QString newName)
{
    for (int i = 0; i < m_visualizeTabWidget->count(); ++i)
        if (m_visualizeTabWidget->tabText(i) == oldName)
            m_visualizeTabWidget->setTabText(i, newName);
}

void CentralWidget::visualizeGraphSelected(QString name)
{
    for (int i = 0; i < m_visualizeTabWidget->count(); ++i)
        if (m_visualizeTabWidget->tabText(i) == name)
            m_visualizeTabWidget->setCurrentIndex(i);
}

void CentralWidget::visualizeQuickViewToggled(bool visible)
{
    quickViewDockWidget->setVisible(visible);
}

bool CentralWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == quickViewDockWidget && event->type() == QEvent::Close)
        emit visualizeQuickViewGraphClosed();
    return QWidget::eventFilter(watched, event);
}

// The module views draw here; until they exist these requests have nothing to redraw.
void CentralWidget::updateSignalsGuiRequired() {}
void CentralWidget::updateSignalsHrmTemperaturesGuiRequired() {}
void CentralWidget::updateSignalsGuiRequiredNoZoomOut() {}
void CentralWidget::updateKValuesGuiRequired() {}
void CentralWidget::updateKValuesVisualizeGuiRequired() {}
void CentralWidget::updateCalculationsGuiRequired() {}
void CentralWidget::updateFluxDensityGuiRequired() {}
void CentralWidget::updateFluxDensity3DGuiRequired() {}
void CentralWidget::updateFlowRateGuiRequired() {}
void CentralWidget::updateFlowRate3DGuiRequired() {}
void CentralWidget::signalsDataFilterShowRegion() {}
void CentralWidget::signalsDataFilterHideRegion() {}
void CentralWidget::kValuesAnalyzePushButtonClicked() {}
void CentralWidget::kValuesVisualizePushButtonClicked() {}
void CentralWidget::fluxDensityGraphPushButtonClicked(int) {}
void CentralWidget::flowRateGraphPushButtonClicked(int) {}
void CentralWidget::fluxDensity3DDefaultViewPushButtonClicked() {}
void CentralWidget::flowRate3DDefaultViewPushButtonClicked() {}
void CentralWidget::fluxDensity3DTopViewPushButtonClicked() {}
void CentralWidget::flowRate3DTopViewPushButtonClicked() {}
void CentralWidget::fluxDensity3DScaleDoubleSpinBoxValueChanged() {}
void CentralWidget::flowRate3DScaleDoubleSpinBoxValueChanged() {}
void CentralWidget::preferencesApplyGraphPropertiesToAll() {}
void CentralWidget::preferencesUnitsChanged() {}
void CentralWidget::updateVisualizeRequired() {}
void CentralWidget::updateVisualizeQuickViewRequired() {}
void CentralWidget::visualizeDataFilterClicked(int) {}
void CentralWidget::visualizeDataFiltersChanged() {}

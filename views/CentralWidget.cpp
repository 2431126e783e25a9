/*
 * Builds the central area, a row of exclusive module buttons above a stack of pages, and passes
 * work between the rest of the program, the page views and the two 3D surfaces. A selected sensor
 * enters through setSettingsAndData(), which hands it to the views, marks the pages its kind uses
 * as stale and lets updateGui() choose the buttons. Drawing is lazy: a stale page is drawn at once
 * only if its button is checked, otherwise buttonClicked() draws it when it is opened.
 * buttonClicked() also asks for any pending recalculation first, so that the page shows fresh
 * results. Button order, page order and page names must agree, with the blank page at index 0.
 */
#include "CentralWidget.h"

#include "CalculationsView.h"
#include "CurvePalette.h"
#include "DataContainer.h"
#include "Files.h"
#include "FlowRateView.h"
#include "FluxDensityGraphSelectDialog.h"
#include "FluxDensityView.h"
#include "GraphDataExport.h"
#include "GraphImage.h"
#include "GraphNames.h"
#include "KValuesView.h"
#include "KValuesVisualizeView.h"
#include "PageScrollArea.h"
#include "Plot.h"
#include "PlotSelector.h"
#include "PlotTracker.h"
#include "PlotWidget.h"
#include "Preferences.h"
#include "Prompts.h"
#include "QuickView.h"
#include "Sensor.h"
#include "Settings.h"
#include "SignalsDataFilterMarking.h"
#include "SignalsView.h"
#include "SurfaceView.h"
#include "Visualize.h"
#include "VisualizeGraphDrawing.h"
#include "VisualizePage.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <qwt_plot.h>

namespace
{
// Indexed by stack page, so module button i has the name at i + 1. The names must match those
// given to makePage() and the list in setCurrentModule(), because buttonClicked() stores them in
// the settings as the current module.
const char* const PageNames[] = {"empty",       "rawSignals", "kValues",  "calculations",
                                 "fluxDensity", "flowRate",   "visualize"};
}

// The pages are created in the order of PageNames, as makePage() appends to the stack. Buttons,
// views and surfaces must all exist before the connections and the closing clear() use them.
CentralWidget::CentralWidget(QWidget* parent, Visualize* visualize, Settings* settings,
                             DataContainer* container)
    : QWidget(parent), degreeCelsiusText(QString(QChar(0x00B0)) + "C"), visualizeModel(visualize),
      settings(settings), container(container)
{
    setWindowTitle(tr("Central widget"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName("horizontalLayout");
    buttons->setSpacing(0);
    layout->addLayout(buttons);
    m_signalsPushButton = addModuleButton(tr("Signals"), tr("Switch to the raw signals view"));
    m_kValuesPushButton = addModuleButton(tr("K-values"), tr("Switch to the K-value calculation view"));
    m_calculationsPushButton =
        addModuleButton(tr("Calculations"), tr("Switch to the dynagage calculations view"));
    m_fluxDensityPushButton = addModuleButton(tr("Flux density"), tr("Switch to the sap flux density view"));
    m_flowRatePushButton = addModuleButton(tr("Flow rate"), tr("Switch to the sap flow rate view"));
    m_visualizePushButton = addModuleButton(tr("Visualise"), tr("Switch to visualization view"));
    m_signalsPushButton->setChecked(true);
    // The row on screen follows moduleButtons(), not the order of creation above.
    for (QPushButton* button : moduleButtons())
        buttons->addWidget(button);

    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName("m_stackedWidget");
    layout->addWidget(m_stackedWidget, 1);

    QWidget* empty = makePage("empty");
    m_getStartedWidget = makeMessageBox(tr("To get started: add data files to the Files window.<br><br>"
                                           "Do not forget to customize the sensor and wood <br>"
                                           "properties in the Settings window for each sensor."),
                                        empty);
    m_getStartedWidget->setObjectName("m_getStartedWidget");

    signalsView = new SignalsView;
    makePage("rawSignals")->layout()->addWidget(signalsView);
    signalsDataFilterMarking = new SignalsDataFilterMarking(signalsView);
    // The old shading goes before the dialog for the new filter opens.
    for (PlotWidget* widget : {signalsView->signalsPlotWidget, signalsView->signalsDownstreamPlotWidget,
                               signalsView->signalsUpstreamPlotWidget}) {
        // Qt calls slots in the order they were connected. Swapping these two connections would
        // open the dialog with the old shading still in place, and then hide the region after the
        // new filter had been made.
        connect(widget->plot->selector, qOverload<const QPolygon&>(&QwtPicker::selected), this,
                &CentralWidget::signalsDataFilterHideRegion);
        connect(widget->plot->selector, qOverload<const QPolygon&>(&QwtPicker::selected), this,
                &CentralWidget::signalsDataFilterRegionMarked);
    }

    kValuesView = new KValuesView;
    kValuesView->setObjectName("data");
    kValuesVisualizeView = new KValuesVisualizeView;
    kValuesVisualizeView->setObjectName("visualizeKValues");
    // Sub-page 0 is the analysis graph and 1 the evolution graph. kValuesPageIndex(),
    // currentGraphName() and currentGraphImage() depend on these numbers.
    m_kValuesStackedWidget = new QStackedWidget;
    m_kValuesStackedWidget->setObjectName("m_kValuesStackedWidget");
    m_kValuesStackedWidget->addWidget(kValuesView);
    m_kValuesStackedWidget->addWidget(kValuesVisualizeView);
    makePage("kValues")->layout()->addWidget(m_kValuesStackedWidget);
    calculationsView = new CalculationsView;
    makePage("calculations")->layout()->addWidget(calculationsView);

    fluxDensityView = new FluxDensityView;
    fluxDensityView->setObjectName("twoDimensional");
    // Here, and on the flow rate page, sub-page 0 is the flat graph and 1 the surface; the export
    // code tells them apart by that index.
    m_fluxDensityStackedWidget = new QStackedWidget;
    m_fluxDensityStackedWidget->setObjectName("m_fluxDensityStackedWidget");
    m_fluxDensityStackedWidget->addWidget(fluxDensityView);
    auto* flux3D = new QWidget(m_fluxDensityStackedWidget);
    flux3D->setObjectName("threeDimensional");
    fluxDensity3DPlot = new SurfaceView(SurfaceView::FluxDensity, flux3D);
    fluxDensity3DPlot->setObjectName("fluxDensity3DPlot");
    (new QVBoxLayout(flux3D))->addWidget(fluxDensity3DPlot);
    m_fluxDensityStackedWidget->addWidget(flux3D);
    makePage("fluxDensity")->layout()->addWidget(m_fluxDensityStackedWidget);

    flowRateView = new FlowRateView;
    flowRateView->setObjectName("twoDimensional1");
    m_flowRateStackedWidget = new QStackedWidget;
    m_flowRateStackedWidget->setObjectName("m_flowRateStackedWidget");
    m_flowRateStackedWidget->addWidget(flowRateView);
    auto* flow3D = new QWidget(m_flowRateStackedWidget);
    flow3D->setObjectName("threeDimensional1");
    flowRate3DPlot = new SurfaceView(SurfaceView::FlowRate, flow3D);
    flowRate3DPlot->setObjectName("flowRate3DPlot");
    (new QVBoxLayout(flow3D))->addWidget(flowRate3DPlot);
    m_flowRateStackedWidget->addWidget(flow3D);
    makePage("flowRate")->layout()->addWidget(m_flowRateStackedWidget);

    QWidget* visualizeTab = makePage("visualize");
    visualizeTab->layout()->setSpacing(0);
    visualizeTab->layout()->setContentsMargins(6, 0, 6, 0);
    m_visualizeEmptyWidget =
        makeMessageBox(tr("<p align=\"justify\">Add new graphs using the Context window.<br><br>"
                          "Add curves to the graphs by dragging items <br>"
                          "from the Files window onto the graphs.</p>"),
                       visualizeTab);
    m_visualizeEmptyWidget->setObjectName("m_visualizeEmptyWidget");
    m_visualizeEmptyWidget->hide();
    m_visualizeTabWidget = new QTabWidget(visualizeTab);
    m_visualizeTabWidget->setObjectName("m_visualizeTabWidget");
    m_visualizeTabWidget->setTabPosition(QTabWidget::South);
    // The tabs take the page; the hint's stretches only centre the hint.
    static_cast<QVBoxLayout*>(visualizeTab->layout())->addWidget(m_visualizeTabWidget, 1);
    m_stackedWidget->setCurrentIndex(0);
    visualizePage = new VisualizePage(this, visualizeModel, m_visualizeTabWidget, m_visualizeEmptyWidget);
    // The page is given a callback instead of the button itself. It reads the checked state each
    // time it is called, so the answer is never out of date.
    visualizePage->isShown = [this] { return m_visualizePushButton->isChecked(); };
    connect(visualizePage, &VisualizePage::visualizeTabSelected, this, &CentralWidget::visualizeTabSelected);
    connect(visualizePage, &VisualizePage::visualizeDataFiltersNeedUpdate, this,
            &CentralWidget::visualizeDataFiltersNeedUpdate);
    connect(visualizePage, &VisualizePage::saveRequired, this, &CentralWidget::saveRequired);

    for (ModuleView* view : modulePages())
        connect(view, &ModuleView::saveRequired, this, &CentralWidget::saveRequired);
    connect(kValuesView, &KValuesView::kValuesKValueRegressionChanged, this,
            &CentralWidget::kValuesKValueRegressionChanged);
    connect(kValuesView, &KValuesView::kValuesKValueManualChanged, this,
            &CentralWidget::kValuesKValueManualChanged);
    connect(kValuesView, &KValuesView::kValuesKValueManualReleased, this,
            &CentralWidget::kValuesKValueManualReleased);
    connect(kValuesView, &KValuesView::recalculateFromKValues, this, &CentralWidget::recalculateFromKValues);
    // A released marker leaves the analysis graph as it is and makes every
    // view that shows the K-values in use stale.
    connect(kValuesView, &KValuesView::markerReleased, this, [this] {
        updateKValuesVisualizeGuiRequired();
        updateFluxDensityGuiRequired();
        updateFluxDensity3DGuiRequired();
        updateFlowRateGuiRequired();
        updateFlowRate3DGuiRequired();
    });
    // Accepted evolution-graph properties give the analysis graph its fonts.
    connect(kValuesVisualizeView, &KValuesVisualizeView::propertiesChanged, this, [this] {
        kValuesView->dirty = true;
        updateKValues();
    });
    // Accepted graph properties redraw the surface of the same quantity too.
    connect(fluxDensityView, &FluxDensityView::propertiesChanged, this, [this] {
        // The flag has to come first: updateFluxDensity3D() returns without doing anything while
        // it is false.
        fluxDensity3DDirty = true;
        updateFluxDensity3D();
    });
    connect(flowRateView, &FlowRateView::propertiesChanged, this, [this] {
        flowRate3DDirty = true;
        updateFlowRate3D();
    });

    // Every turn or zoom of a surface, by mouse or by a view button, is stored.
    connect(fluxDensity3DPlot, &SurfaceView::rotationChanged, this,
            &CentralWidget::fluxDensity3DPlotRotationChanged);
    connect(fluxDensity3DPlot, &SurfaceView::zoomChanged, this, &CentralWidget::fluxDensity3DPlotZoomChanged);
    connect(flowRate3DPlot, &SurfaceView::rotationChanged, this,
            &CentralWidget::flowRate3DPlotRotationChanged);
    connect(flowRate3DPlot, &SurfaceView::zoomChanged, this, &CentralWidget::flowRate3DPlotZoomChanged);

    quickViewDockWidget = new QDockWidget(tr("Quick View"), this);
    quickViewDockWidget->setObjectName("quickViewDockWidget");
    quickViewDockWidget->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                     QDockWidget::DockWidgetFloatable);
    quickView = new QuickView(quickViewDockWidget);
    quickViewDockWidget->setWidget(quickView);
    quickViewDockWidget->hide();
    quickViewDockWidget->setFloating(true);
    quickViewDockWidget->resize(600, 300);
    // The window is 600 by 300, so its top left corner goes 300 left of and 150 above the screen's
    // centre. On a 1920 by 1080 area the centre is near (960, 540) and the corner lands near (660,
    // 390).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        quickViewDockWidget->move(screen->availableGeometry().center() - QPoint(300, 150));
    // The dock's close event goes to the dock, not to this widget; the filter is what lets
    // eventFilter() see it.
    quickViewDockWidget->installEventFilter(this);
    connect(quickView, &QuickView::propertiesTriggered, this,
            &CentralWidget::visualizeQuickViewPlotPropertiesTriggered);

    for (QPushButton* button : moduleButtons()) {
        // clicked comes from the user and not from setChecked(), so code that checks a button must
        // call buttonClicked() itself if the page is to be drawn. The overload names the slot
        // taking bool, as a signal taking int has the same name. It is connected before
        // raiseContext, so the page has changed by the time that runs.
        connect(button, &QPushButton::clicked, this, qOverload<bool>(&CentralWidget::buttonClicked));
        connect(button, &QPushButton::clicked, this, &CentralWidget::raiseContext);
    }
    // Starts with no sensor selected: the blank page, no buttons, and settings and container null
    // until setSettingsAndData() is called.
    clear();
}

// Appends a scrollable page to the stack and returns the inner widget, whose empty vertical layout
// the caller fills. The page index is simply the number of earlier calls, so a new page has to be
// added at its place in PageNames.
QWidget* CentralWidget::makePage(const char* name)
{
    auto* scroll = new PageScrollArea(m_stackedWidget);
    // The name goes on the scroll area because that is the widget the stack holds;
    // currentPageName() reads it from there.
    scroll->setObjectName(name);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(page);
    m_stackedWidget->addWidget(scroll);
    return page;
}

// The grey rounded box with an idea icon that stands on a page without a graph.
QWidget* CentralWidget::makeMessageBox(const QString& html, QWidget* parent)
{
    // The parent must already have a QVBoxLayout, as pages from makePage() do: the cast further
    // down is not checked at run time.
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    auto* icon = new QLabel(box);
    icon->setPixmap(
        QPixmap(":/icons/32x32/idea.png").scaled(22, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon->setAlignment(Qt::AlignTop);
    auto* text = new QLabel(box);
    text->setStyleSheet("QLabel { background-color: rgb(204, 204, 204); color: rgb(102, 102, 102); "
                        "border-radius: 5px; padding: 8px; }");
    text->setFrameShape(QFrame::StyledPanel);
    text->setFrameShadow(QFrame::Sunken);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setMargin(0);
    text->setIndent(0);
    text->setTextFormat(Qt::RichText);
    // Wraps rather than widening the central area past the room the docks leave it.
    text->setWordWrap(true);
    // The text is inserted as rich text without escaping, so callers may use tags in it but must
    // escape any literal angle brackets.
    text->setText("<span style=\"font-family: Arial; font-size: 12pt;\">" + html + "</span>");
    row->addWidget(icon);
    row->addWidget(text);
    // Centred on the page by stretches around it.
    auto* outer = static_cast<QVBoxLayout*>(parent->layout());
    auto* line = new QHBoxLayout;
    line->addStretch();
    line->addWidget(box);
    line->addStretch();
    // Equal stretches above and below centre the row vertically. Anything added to the page later
    // with a stretch of its own competes with them for the height.
    outer->addStretch();
    outer->addLayout(line);
    outer->addStretch();
    return box;
}

QPushButton* CentralWidget::addModuleButton(const QString& text, const QString& toolTip)
{
    auto* button = new QPushButton(text, this);
    button->setToolTip(toolTip);
    button->setCheckable(true);
    // Qt treats auto-exclusive buttons with the same parent as one group, so checking one unchecks
    // the rest. buttonClicked() depends on this, as it acts on the first checked button it finds.
    button->setAutoExclusive(true);
    // As narrow as its text: the graph area, not the number of buttons,
    // sets how wide the central area must be (keepGraphRoom).
    button->setMinimumHeight(20);
    // The size hint is the smallest width, and buttons in the row share the spare width; the
    // height does not grow.
    button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    return button;
}

// The order is a contract: a button's position plus one is its page in the stack. buttonClicked()
// and setCurrentModule() both count on it.
QList<QPushButton*> CentralWidget::moduleButtons() const
{
    return {m_signalsPushButton,     m_kValuesPushButton,  m_calculationsPushButton,
            m_fluxDensityPushButton, m_flowRatePushButton, m_visualizePushButton};
}

// Shows the listed buttons and hides the others, so an empty list hides all six. The minimum width
// depends on whether a button is left, hence the call at the end.
void CentralWidget::showOnlyButtons(const QList<QPushButton*>& buttons)
{
    for (QPushButton* button : moduleButtons())
        button->setVisible(buttons.contains(button));
    keepGraphRoom();
}

void CentralWidget::keepGraphRoom()
{
    const QList<QPushButton*> buttons = moduleButtons();
    // isHidden() tells whether the button itself was hidden, even before the main window is on
    // screen. isVisible() would be false for all buttons at that stage, and the minimum width
    // would wrongly become 0.
    const bool offered =
        std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* b) { return !b->isHidden(); });
    setMinimumWidth(offered ? graphRoom() : 0);
}

// The scroll bar's width comes from the current style: with one of 16 pixels the central area asks
// for 16 more than GraphAreaMinimumWidth.
int CentralWidget::graphRoom() const
{
    // The graphs keep their width beside the scroll bar of a page taller than its room.
    return GraphAreaMinimumWidth + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// Tells whether a module's page can be drawn right now. The checked state alone is not enough,
// since setNonSapFlowSensor() and setNonQeltFile() drop the settings and container while a module
// button may still be checked.
bool CentralWidget::shows(const QPushButton* button) const
{
    return button->isChecked() && settings && container;
}

// The palette is given the number of positions as well as the index; without a container that
// number is 0.
QColor CentralWidget::color(int index) const
{
    return CurvePalette::positionColor(index, container ? container->numPositions : 0);
}

QColor CentralWidget::lineColor(int index)
{
    return CurvePalette::lineColor(index);
}

// Selects a sap flow sensor. If either pointer is null the former selection stays; clear() and the
// setNon...() methods are the ways to drop it. The members are set before the refresh calls,
// because those test shows() and may draw the open page from the new data straight away.
void CentralWidget::setSettingsAndData(Settings* newSettings, DataContainer* newContainer)
{
    if (!newSettings || !newContainer)
        return;
    settings = newSettings;
    container = newContainer;
    // The two kinds of selection exclude each other, which the choice of days for the quick view
    // relies on.
    nonSapFlowSensor = nullptr;
    for (ModuleView* view : modulePages())
        view->setSettingsAndData(settings, container);
    fluxDensity3DPlot->setSettingsAndData(settings, container);
    flowRate3DPlot->setSettingsAndData(settings, container);
    // Reset before the refresh below, which may draw the signals page at once and should not find
    // flags left by the former sensor.
    signalsView->signalsDownstreamDrawn = false;
    signalsView->signalsUpstreamDrawn = false;
    updateSignalsGuiRequired();
    // The pages marked stale are those updateGui() offers for the same kind. A new sensor kind has
    // to be added to both switches.
    switch (settings->sensorKind) {
    case SensorKind::Hfd:
        updateKValuesGuiRequired();
        updateKValuesVisualizeGuiRequired();
        fluxDensityRefresh();
        break;
    case SensorKind::HrmVelocities:
    case SensorKind::HrmRawTemperatures:
    case SensorKind::Tdp:
        fluxDensityRefresh();
        break;
    case SensorKind::Dynagage:
        updateCalculationsGuiRequired();
        break;
    default:
        break;
    }
    // This relies on the order of the SensorKind values: each kind from Hfd to Tdp, both included,
    // gets its flow rate refreshed, so a value inserted between them is covered too.
    if (settings->sensorKind >= SensorKind::Hfd && settings->sensorKind <= SensorKind::Tdp)
        flowRateRefresh();
    updateGui();
}

// Chooses the buttons for the current selection. Without a sap flow sensor just Visualise is
// offered, and the open page and the checked button stay as they were. With one, the Signals page
// is opened after the buttons have been set.
void CentralWidget::updateGui()
{
    if (!settings || !container) {
        showOnlyButtons({m_visualizePushButton});
        return;
    }
    QList<QPushButton*> offered{m_signalsPushButton};
    switch (settings->sensorKind) {
    case SensorKind::Hfd:
        offered << m_kValuesPushButton << m_fluxDensityPushButton;
        break;
    case SensorKind::Dynagage:
        offered << m_calculationsPushButton;
        m_calculationsPushButton->setToolTip(tr("Switch to the dynagage calculations view"));
        break;
    case SensorKind::HrmVelocities:
    case SensorKind::HrmRawTemperatures:
    case SensorKind::Tdp:
        offered << m_fluxDensityPushButton;
        break;
    default:
        // For a kind not listed above, the buttons and the open page are left as they are.
        return;
    }
    offered << m_flowRatePushButton << m_visualizePushButton;
    // Two kinds of sensor share the flux density button with the others under another name. Text
    // and tooltip are set in both cases, since the button keeps the wording of the sensor shown
    // before.
    const bool velocity = settings->sensorKind == SensorKind::HrmVelocities ||
                          settings->sensorKind == SensorKind::HrmRawTemperatures;
    m_fluxDensityPushButton->setText(velocity ? tr("Sap velocity") : tr("Flux density"));
    m_fluxDensityPushButton->setToolTip(velocity ? tr("Switch to the sap velocity view")
                                                 : tr("Switch to the sap flux density view"));
    showOnlyButtons(offered);
    // The button and page are set directly, without buttonClicked(). Nothing is recalculated, and
    // settings->currentModuleName keeps its value, so the stored module is still there for a later
    // setCurrentModule().
    m_signalsPushButton->setChecked(true);
    m_stackedWidget->setCurrentIndex(1);
}

// Opens a page by the name kept in the settings. The list leaves out the blank page, so an index
// in it is a button index: "kValues" gives 1, the K-values button, which opens page 2. An unknown
// name, or "empty", gives -1 and changes nothing.
void CentralWidget::setCurrentModule(QString moduleName)
{
    const int page =
        QStringList{"rawSignals", "kValues", "calculations", "fluxDensity", "flowRate", "visualize"}.indexOf(
            moduleName);
    if (page < 0)
        return;
    QPushButton* button = moduleButtons().at(page);
    // Visualise works without a sensor, so it can be asked for while clear() has every button
    // hidden. Showing the button means the central area needs its minimum width again.
    if (button == m_visualizePushButton) {
        button->show();
        keepGraphRoom();
    }
    // Checking a button from code does not emit clicked, so the slot is called by hand. Its
    // argument is not used.
    button->setChecked(true);
    buttonClicked(false);
}

// Selects a sensor that has no module pages. It is kept for the days it offers to the quick view's
// properties; a null sensor leaves the present selection alone.
void CentralWidget::setNonSapFlowSensor(Sensor* sensor)
{
    if (!sensor)
        return;
    settings = nullptr;
    container = nullptr;
    nonSapFlowSensor = sensor;
    updateGui();
}

// Drops every kind of selection but, unlike clear(), keeps the open page and lets updateGui()
// offer Visualise.
void CentralWidget::setNonQeltFile()
{
    settings = nullptr;
    container = nullptr;
    nonSapFlowSensor = nullptr;
    updateGui();
}

void CentralWidget::setFilesSelectionPath(QStringList path)
{
    // The path is held twice: the quick view is redrawn from this copy and the Visualise page has
    // its own. Both have to change together or the two would show different selections.
    filesSelectionPath = path;
    visualizePage->filesSelectionPath = path;
}

// Returns to the state without a selection. The Visualise graphs are not touched; visualizeClear()
// is the call for those.
void CentralWidget::clear()
{
    settings = nullptr;
    container = nullptr;
    nonSapFlowSensor = nullptr;
    // The views hold their own settings and data pointers, so resetting the members above would
    // leave them pointing at the former sensor.
    for (ModuleView* view : modulePages()) {
        view->setSettingsAndData(nullptr, nullptr);
        view->clear();
    }
    showOnlyButtons({});
    m_stackedWidget->setCurrentIndex(0);
    // With files in the project the blank page only means nothing is
    // selected: the hint to add files would mislead.
    m_getStartedWidget->setVisible(!files || files->files.isEmpty());
    // Nothing is left to build a surface from. The next refresh sets the flags again.
    fluxDensity3DDirty = false;
    flowRate3DDirty = false;
    // Each array has one factor per axis and is handed to rebuild() and applyScale(); 1.0 on all
    // three drops any values from the former surface.
    for (int i = 0; i < 3; ++i)
        fluxDensity3DBaseScale[i] = flowRate3DBaseScale[i] = 1.0;
    for (SurfaceView* surface : {fluxDensity3DPlot, flowRate3DPlot}) {
        surface->setSettingsAndData(nullptr, nullptr);
        surface->clearSurface();
    }
}

// Brings the checked page up to date and to the front, first recalculating if the data ask for it.
// It works from the checked state and ignores its argument, so setCurrentModule() can call it as
// well.
void CentralWidget::buttonClicked(bool)
{
    // The results are read as soon as the emit returns, by the refresh calls and the drawing
    // below. The recalculate signals must therefore be handled by direct connections, not queued
    // ones.
    if (settings && container && container->recalculationRequired) {
        switch (settings->sensorKind) {
        // Each kind restarts at the earliest calculation it has, and the pages after it become
        // stale: here K-values, then flux density, then flow rate. The other kinds below start
        // later in that chain or at their own calculations.
        case SensorKind::Hfd:
            emit recalculateFromKValues();
            emit updateContextKValuesGui();
            updateKValuesGuiRequired();
            updateKValuesVisualizeGuiRequired();
            fluxDensityRefresh();
            flowRateRefresh();
            break;
        case SensorKind::HrmVelocities:
        case SensorKind::Tdp:
            emit recalculateFromFluxDensityOrVelocity();
            fluxDensityRefresh();
            flowRateRefresh();
            break;
        case SensorKind::HrmRawTemperatures:
            emit recalculateFromRawVelocity();
            fluxDensityRefresh();
            flowRateRefresh();
            break;
        case SensorKind::Dynagage:
            emit recalculateFromCalculations();
            flowRateRefresh();
            break;
        default:
            break;
        }
    }
    const QList<QPushButton*> buttons = moduleButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (!buttons.at(i)->isChecked())
            continue;
        // Page 0 is the blank one, hence the shift: Flow rate is button 4, opens page 5 and stores
        // "flowRate".
        m_stackedWidget->setCurrentIndex(i + 1);
        if (settings)
            settings->currentModuleName = PageNames[i + 1];
        QPushButton* button = buttons.at(i);
        // This branch comes before the test for settings and container because the Visualise
        // graphs do not depend on a selected sensor. The module pages need both.
        if (button == m_visualizePushButton) {
            updateVisualizeQuickView();
            updateVisualize();
        } else if (settings && container) {
            if (button == m_signalsPushButton) {
                updateSignals();
            } else if (button == m_kValuesPushButton) {
                // Both sub-pages are brought up to date, whichever is on top, because the buttons
                // that switch between them change the index and draw nothing. The flux density and
                // flow rate pages do the same with graph and surface.
                updateKValues();
                updateKValuesVisualize();
            } else if (button == m_calculationsPushButton) {
                updateCalculations();
            } else if (button == m_fluxDensityPushButton) {
                updateFluxDensity();
                updateFluxDensity3D();
            } else if (button == m_flowRatePushButton) {
                updateFlowRate();
                updateFlowRate3D();
            }
        }
        break;
    }
    // This emits the signal and does not call the slot again: currentIndex() returns an int, which
    // selects the int overload. The value is the page index, not the button index.
    emit buttonClicked(m_stackedWidget->currentIndex());
}

void CentralWidget::updateSignals()
{
    signalsView->redraw();
}

void CentralWidget::updateFluxDensity()
{
    fluxDensityView->redraw();
}

void CentralWidget::updateFlowRate()
{
    flowRateView->redraw();
}

void CentralWidget::updateKValues()
{
    kValuesView->redraw();
}

void CentralWidget::updateKValuesVisualize()
{
    kValuesVisualizeView->redraw();
}

void CentralWidget::updateCalculations()
{
    calculationsView->redraw();
}

// Rebuilds the surface if it is marked stale. Without settings or container the flag stays set, so
// the rebuild is put off, not lost.
void CentralWidget::updateFluxDensity3D()
{
    if (!fluxDensity3DDirty || !settings || !container)
        return;
    fluxDensity3DPlot->setSettingsAndData(settings, container);
    // The width is the one the central area has now, so a later resize does not reach the surface
    // before the next rebuild.
    fluxDensity3DPlot->rebuild(width(), fluxDensityView->fluxDensityPlotWidget->plot, fluxDensity3DBaseScale);
    // Cleared after the rebuild; clearing it any earlier than the guard above would lose a request
    // that could not be met yet.
    fluxDensity3DDirty = false;
}

// Follows the same steps as updateFluxDensity3D(), with its own flag, plot and scale factors.
void CentralWidget::updateFlowRate3D()
{
    if (!flowRate3DDirty || !settings || !container)
        return;
    flowRate3DPlot->setSettingsAndData(settings, container);
    flowRate3DPlot->rebuild(width(), flowRateView->flowRatePlotWidget->plot, flowRate3DBaseScale);
    flowRate3DDirty = false;
}

void CentralWidget::fluxDensity3DDefaultViewPushButtonClicked()
{
    fluxDensity3DPlot->showDefaultView();
}

void CentralWidget::flowRate3DDefaultViewPushButtonClicked()
{
    flowRate3DPlot->showDefaultView();
}

void CentralWidget::fluxDensity3DTopViewPushButtonClicked()
{
    fluxDensity3DPlot->showTopView();
}

void CentralWidget::flowRate3DTopViewPushButtonClicked()
{
    flowRate3DPlot->showTopView();
}

// Rescales the existing surface from the factors held here, without a rebuild, and asks for a save
// since the scale is a user's choice.
void CentralWidget::fluxDensity3DScaleDoubleSpinBoxValueChanged()
{
    fluxDensity3DPlot->applyScale(fluxDensity3DBaseScale);
    emit saveRequired();
}

void CentralWidget::flowRate3DScaleDoubleSpinBoxValueChanged()
{
    flowRate3DPlot->applyScale(flowRate3DBaseScale);
    emit saveRequired();
}

void CentralWidget::fluxDensity3DPlotRotationChanged(double xAngle, double yAngle, double zAngle)
{
    fluxDensity3DPlot->storeRotation(xAngle, yAngle, zAngle);
    emit saveRequired();
}

void CentralWidget::fluxDensity3DPlotZoomChanged(double zoom)
{
    fluxDensity3DPlot->storeZoom(zoom);
    emit saveRequired();
}

void CentralWidget::flowRate3DPlotRotationChanged(double xAngle, double yAngle, double zAngle)
{
    flowRate3DPlot->storeRotation(xAngle, yAngle, zAngle);
    emit saveRequired();
}

void CentralWidget::flowRate3DPlotZoomChanged(double zoom)
{
    flowRate3DPlot->storeZoom(zoom);
    emit saveRequired();
}

// More than a getter: on the flat flux density page it may open a dialog and it remembers the
// answer in fluxDensityExportGraphType. currentGraphImage() reads that member, so for one export
// the name has to be asked for before the image.
QString CentralWidget::currentGraphName()
{
    GraphNames::Shown shown;
    shown.page = m_stackedWidget->currentIndex();
    if (settings && container) {
        shown.sensorKind = settings->sensorKind;
        shown.symmetric = settings->symmetric;
        // value() returns an empty string when the stored position is outside the list, where at()
        // would fail.
        shown.positionLabel = container->positionsStringList().value(settings->kValuePosition);
    }
    switch (shown.page) {
    case 2:
        shown.subPage = m_kValuesStackedWidget->currentIndex();
        break;
    case 4:
        shown.subPage = m_fluxDensityStackedWidget->currentIndex();
        if (shown.subPage == 0) {
            // The types are 0 for the graph over time, 1 for the radial profile and 2 for both. It
            // goes back to 0 first, so a sensor with one position, for which no dialog opens,
            // never inherits an earlier choice.
            fluxDensityExportGraphType = 0;
            if (settings && settings->numPositions >= 2) {
                FluxDensityGraphSelectDialog dialog(this,
                                                    GraphNames::isFluxDensityKind(settings->sensorKind));
                // Closing the dialog keeps the checked choice.
                dialog.exec();
                fluxDensityExportGraphType = dialog.graphType();
            }
        }
        shown.graphType = fluxDensityExportGraphType;
        break;
    case 5:
        shown.subPage = m_flowRateStackedWidget->currentIndex();
        break;
    case 6:
        // Without tabs the current index is -1, and the name is left empty.
        shown.tabText = m_visualizeTabWidget->currentIndex() >= 0
                            ? m_visualizeTabWidget->tabText(m_visualizeTabWidget->currentIndex())
                            : QString();
        break;
    default:
        break;
    }
    return GraphNames::name(shown);
}

// Renders the graph on the open page at the size of the central area, following the open sub-page.
// On the Visualise page a null image means there is nothing to save.
QImage CentralWidget::currentGraphImage()
{
    const int w = width();
    const int h = height();
    // Lets a page without a plot widget pass a null plot on instead of being dereferenced here.
    auto plotOf = [](PlotWidget* widget) -> QwtPlot* { return widget ? widget->plot : nullptr; };
    switch (m_stackedWidget->currentIndex()) {
    case 1: {
        PlotWidget* shown = signalsView->signalsPlotWidget;
        // For raw temperatures the signals plot is replaced: symmetric settings take the
        // downstream plot, others the upstream one.
        if (settings && settings->sensorKind == SensorKind::HrmRawTemperatures)
            shown = settings->symmetric ? signalsView->signalsDownstreamPlotWidget
                                        : signalsView->signalsUpstreamPlotWidget;
        return GraphImage::render(plotOf(shown), w, h);
    }
    case 2:
        return GraphImage::render(m_kValuesStackedWidget->currentIndex() == 0
                                      ? plotOf(kValuesView->kValuesPlotWidget)
                                      : plotOf(kValuesVisualizeView->kValuesVisualizePlotWidget),
                                  w, h);
    case 3:
        return GraphImage::render(plotOf(calculationsView->calculationsPlotWidget), w, h);
    case 4: {
        // A surface renders its own image, as it is not a Qwt plot that GraphImage::render() could
        // take.
        if (m_fluxDensityStackedWidget->currentIndex() == 1)
            return fluxDensity3DPlot->renderImage(w, h);
        QwtPlot* time = plotOf(fluxDensityView->fluxDensityPlotWidget);
        QwtPlot* profile = plotOf(fluxDensityView->radialProfilePlotWidget);
        if (fluxDensityExportGraphType == 1)
            return GraphImage::render(profile, w, h);
        // Both graphs get the full width, but each keeps its height on screen, so their
        // proportions stay as the user sees them. The result need not be as high as the central
        // area.
        if (fluxDensityExportGraphType == 2)
            return GraphImage::stacked(GraphImage::render(time, w, time->height()),
                                       GraphImage::render(profile, w, profile->height()));
        return GraphImage::render(time, w, h);
    }
    case 5:
        if (m_flowRateStackedWidget->currentIndex() == 1)
            return flowRate3DPlot->renderImage(w, h);
        return GraphImage::render(plotOf(flowRateView->flowRatePlotWidget), w, h);
    case 6: {
        // A tab whose name no graph of the model has, or that holds no plot,
        // has nothing to save.
        const int tab = m_visualizeTabWidget->currentIndex();
        if (tab < 0 || !visualizeModel->graph(m_visualizeTabWidget->tabText(tab)))
            return QImage();
        QwtPlot* plot = m_visualizeTabWidget->widget(tab)->findChild<QwtPlot*>();
        return plot ? GraphImage::render(plot, w, h) : QImage();
    }
    default:
        return GraphImage::render(nullptr, w, h);
    }
}

// Returns true only after a successful write. On failure the user is shown the file name and the
// reason before false is returned, so the caller need not warn again.
bool CentralWidget::saveCurrentGraph(QString fileName)
{
    QString error;
    if (GraphImage::write(currentGraphImage(), fileName, &error))
        return true;
    Prompts::instance()->warning(tr("Export current graph"),
                                 tr("Cannot write file: \n\"%1\"\n%2.").arg(fileName, error));
    return false;
}

void CentralWidget::updateVisualizeQuickView()
{
    quickView->redraw(filesSelectionPath);
}

// The mark comes before the draw, so an open page is drawn from its new state and a closed one
// keeps the mark until it is opened. The other methods of this group work in the same way.
void CentralWidget::updateSignalsGuiRequired()
{
    signalsView->requireRedraw();
    if (shows(m_signalsPushButton))
        updateSignals();
}

// For changes made while the user is looking at a part of the graph, such as marking a filter
// region: the zoom is to be kept.
void CentralWidget::updateSignalsGuiRequiredNoZoomOut()
{
    signalsView->requireRedrawNoZoomOut();
    if (shows(m_signalsPushButton))
        updateSignals();
}

void CentralWidget::updateSignalsHrmTemperaturesGuiRequired()
{
    // showTemperaturePlot() stands first on purpose: it is called even while the page is closed,
    // and the second test guards just the drawing.
    if (signalsView->showTemperaturePlot() && shows(m_signalsPushButton))
        updateSignals();
}

void CentralWidget::updateKValuesGuiRequired()
{
    kValuesView->requireRedraw();
    if (shows(m_kValuesPushButton))
        updateKValues();
}

void CentralWidget::updateKValuesVisualizeGuiRequired()
{
    kValuesVisualizeView->requireRedraw();
    if (shows(m_kValuesPushButton))
        updateKValuesVisualize();
}

void CentralWidget::updateCalculationsGuiRequired()
{
    calculationsView->requireRedraw();
    if (shows(m_calculationsPushButton))
        updateCalculations();
}

void CentralWidget::updateFluxDensityGuiRequired()
{
    fluxDensityView->requireRedraw();
    if (shows(m_fluxDensityPushButton))
        updateFluxDensity();
}

// Marks the surface alone. A caller that also wants the flat graph refreshed calls
// updateFluxDensityGuiRequired() first, or uses fluxDensityRefresh().
void CentralWidget::updateFluxDensity3DGuiRequired()
{
    fluxDensity3DDirty = true;
    if (shows(m_fluxDensityPushButton))
        updateFluxDensity3D();
}

void CentralWidget::updateFlowRateGuiRequired()
{
    flowRateView->requireRedraw();
    if (shows(m_flowRatePushButton))
        updateFlowRate();
}

void CentralWidget::updateFlowRate3DGuiRequired()
{
    flowRate3DDirty = true;
    if (shows(m_flowRatePushButton))
        updateFlowRate3D();
}

// Refreshes the quantity in both its forms. The flat graph goes first because
// updateFluxDensity3D() passes that graph's plot to the surface.
void CentralWidget::fluxDensityRefresh()
{
    updateFluxDensityGuiRequired();
    fluxDensity3DDirty = true;
    if (shows(m_fluxDensityPushButton))
        updateFluxDensity3D();
}

void CentralWidget::flowRateRefresh()
{
    updateFlowRateGuiRequired();
    flowRate3DDirty = true;
    if (shows(m_flowRatePushButton))
        updateFlowRate3D();
}

void CentralWidget::fluxDensityGraphPushButtonClicked(int index)
{
    // No drawing is needed here: opening the page updated both sub-pages, and later refreshes
    // reach them both while it stays open.
    m_fluxDensityStackedWidget->setCurrentIndex(index);
}

void CentralWidget::flowRateGraphPushButtonClicked(int index)
{
    m_flowRateStackedWidget->setCurrentIndex(index);
}

void CentralWidget::fluxDensityTimeSelectMarkerMoved()
{
    fluxDensityView->fluxDensityTimeSelectMarkerMoved();
}

void CentralWidget::fluxDensityPlayTriggered(bool flag)
{
    fluxDensityView->fluxDensityPlayTriggered(flag);
}

void CentralWidget::fluxDensityPlayUpdate()
{
    fluxDensityView->fluxDensityPlayUpdate();
}

namespace
{
// The preferred default font sizes of a module graph.
void applyFontPreferences(PlotProperties* properties)
{
    const Preferences* preferences = Preferences::instance();
    properties->titleFontSize = preferences->graphTitleFontSize;
    properties->xAxisTitleFontSize = preferences->xAxisTitleFontSize;
    properties->xAxisLabelsFontSize = preferences->xAxisLabelsFontSize;
    // The properties have one pair of Y sizes, so they take the preferences of the first Y axis.
    properties->yAxisTitleFontSize = preferences->firstYAxisTitleFontSize;
    properties->yAxisLabelsFontSize = preferences->firstYAxisLabelsFontSize;
}
} // namespace

void CentralWidget::signalsApplyGraphPreferences()
{
    if (!settings)
        return;
    applyFontPreferences(&settings->signalsPlotProperties);
    updateSignalsGuiRequired();
}

void CentralWidget::kValuesApplyGraphPreferences()
{
    if (!settings)
        return;
    // The analysis graph takes its fonts from the evolution graph's properties. This method and
    // the next therefore write the same sizes and differ in which view they refresh.
    applyFontPreferences(&settings->kValuesVisualizePlotProperties);
    updateKValuesGuiRequired();
}

void CentralWidget::kValuesVisualizeApplyGraphPreferences()
{
    if (!settings)
        return;
    applyFontPreferences(&settings->kValuesVisualizePlotProperties);
    updateKValuesVisualizeGuiRequired();
}

void CentralWidget::calculationsApplyGraphPreferences()
{
    if (!settings)
        return;
    applyFontPreferences(&settings->calculationsPlotProperties);
    updateCalculationsGuiRequired();
}

void CentralWidget::fluxDensityApplyGraphPreferences()
{
    if (!settings)
        return;
    applyFontPreferences(&settings->fluxDensityPlotProperties);
    // The full refresh is used so that the surface is rebuilt together with the flat graph.
    fluxDensityRefresh();
}

void CentralWidget::flowRateApplyGraphPreferences()
{
    if (!settings)
        return;
    applyFontPreferences(&settings->flowRatePlotProperties);
    flowRateRefresh();
}

// The Visualise graphs take all seven sizes and are drawn anew.
void CentralWidget::visualizeApplyGraphPreferences()
{
    visualizePage->applyGraphPreferences();
}

namespace
{
// Every font size that applying the preferences may change, so that only a
// real change marks the project modified.
QVector<int> fontSizes(const Settings* settings, Visualize* visualize)
{
    // The sizes are listed in a fixed order so that two calls can be compared entry by entry. A
    // sensor gives 5 graphs of 5 sizes, 25 in all, and each Visualise graph adds 7: with two of
    // them the list has 39 entries.
    QVector<int> sizes;
    if (settings) {
        for (const PlotProperties* p :
             {&settings->signalsPlotProperties, &settings->kValuesVisualizePlotProperties,
              &settings->calculationsPlotProperties, &settings->fluxDensityPlotProperties,
              &settings->flowRatePlotProperties})
            sizes << p->titleFontSize << p->xAxisTitleFontSize << p->xAxisLabelsFontSize
                  << p->yAxisTitleFontSize << p->yAxisLabelsFontSize;
    }
    if (visualize) {
        for (int g = 0; g < visualize->graphs.size(); ++g) {
            const VisualizeGraph* graph = visualize->graph(g);
            sizes << graph->titleFontSize << graph->xAxisTitleFontSize << graph->xAxisLabelsFontSize
                  << graph->firstYAxisTitleFontSize << graph->firstYAxisLabelsFontSize
                  << graph->secondYAxisTitleFontSize << graph->secondYAxisLabelsFontSize;
        }
    }
    return sizes;
}
} // namespace

void CentralWidget::preferencesApplyGraphPropertiesToAll()
{
    // The sizes are stored in the project: a change must be saved, or closing loses it.
    const QVector<int> before = fontSizes(settings, visualizeModel);
    // Without settings the first six calls return at once and just the Visualise graphs change.
    // With settings each module page is refreshed, even if its sizes stay the same.
    signalsApplyGraphPreferences();
    kValuesApplyGraphPreferences();
    kValuesVisualizeApplyGraphPreferences();
    calculationsApplyGraphPreferences();
    fluxDensityApplyGraphPreferences();
    flowRateApplyGraphPreferences();
    visualizeApplyGraphPreferences();
    // Applying the same preferences a second time gives equal lists, so the project is not marked
    // as modified again.
    if (fontSizes(settings, visualizeModel) != before)
        emit saveRequired();
}

// Redraws the pages without recalculating or writing to the settings, so no save is asked for.
void CentralWidget::preferencesUnitsChanged()
{
    updateSignalsGuiRequired();
    fluxDensityRefresh();
    flowRateRefresh();
    visualizePage->redrawAll();
}

QString CentralWidget::currentPageName() const
{
    return m_stackedWidget->currentWidget()->objectName();
}

void CentralWidget::kValuesAnalyzePushButtonClicked()
{
    m_kValuesStackedWidget->setCurrentIndex(0);
}

void CentralWidget::kValuesVisualizePushButtonClicked()
{
    m_kValuesStackedWidget->setCurrentIndex(1);
}

int CentralWidget::kValuesPageIndex() const
{
    return m_kValuesStackedWidget->currentIndex();
}

// The constructor, setSettingsAndData() and clear() loop over this list, so a view left out would
// get no data and its save requests would go nowhere. The two surfaces are not in it and are
// handled separately there.
QList<ModuleView*> CentralWidget::modulePages() const
{
    return {signalsView, kValuesView, kValuesVisualizeView, calculationsView, fluxDensityView, flowRateView};
}

int CentralWidget::currentPageIndex() const
{
    return m_stackedWidget->currentIndex();
}

bool CentralWidget::hasVisualizeGraph() const
{
    // QTabWidget reports -1 as its current index when it has no tabs.
    return m_visualizeTabWidget->currentIndex() >= 0;
}

VisualizeGraph* CentralWidget::currentVisualizeGraph() const
{
    return visualizePage->currentGraph();
}

PlotWidget* CentralWidget::currentVisualizePlotWidget() const
{
    return visualizePage->currentPlotWidget();
}

bool CentralWidget::visualizeGraphCurveDataUpdate(VisualizeGraph* graph, VisualizeGraphCurve* curve,
                                                  QDateTime* origin, double* offset)
{
    return VisualizeGraphDrawing::updateCurveData(graph, curve, origin, offset);
}

// The Visualise page's slots live in VisualizePage; these are the face the
// main window and the dock windows are wired to.
void CentralWidget::visualizeClear()
{
    visualizePage->visualizeClear();
}

void CentralWidget::updateVisualizeGui()
{
    visualizePage->updateVisualizeGui();
}

void CentralWidget::visualizeTabChanged(int index)
{
    visualizePage->visualizeTabChanged(index);
}

void CentralWidget::visualizeGraphAdded(QString name)
{
    visualizePage->visualizeGraphAdded(name);
}

void CentralWidget::visualizeGraphRemoved(QString name)
{
    visualizePage->visualizeGraphRemoved(name);
}

void CentralWidget::visualizeGraphRenamed(QString oldName, QString newName)
{
    visualizePage->visualizeGraphRenamed(oldName, newName);
}

void CentralWidget::visualizeGraphSelected(QString name)
{
    visualizePage->visualizeGraphSelected(name);
}

void CentralWidget::visualizeGraphUpdate(QString name)
{
    visualizePage->visualizeGraphUpdate(name);
}

void CentralWidget::visualizeGraphClear(QString name)
{
    visualizePage->visualizeGraphClear(name);
}

void CentralWidget::visualizeDataFilterClicked(int row)
{
    visualizePage->visualizeDataFilterClicked(row);
}

void CentralWidget::visualizeDataFiltersChanged()
{
    visualizePage->visualizeDataFiltersChanged();
}

void CentralWidget::updateVisualizeRequired()
{
    visualizePage->updateVisualizeRequired();
}

// Leaves the quick view alone; buttonClicked() updates that separately, and first.
void CentralWidget::updateVisualize()
{
    visualizePage->updateVisualize();
}

void CentralWidget::visualizeQuickViewToggled(bool visible)
{
    if (visible) {
        // The view is marked stale and drawn before the window is shown, so it opens with the
        // present file selection. Hiding it draws nothing.
        quickView->updateRequired = true;
        updateVisualizeQuickView();
    }
    quickViewDockWidget->setVisible(visible);
}

void CentralWidget::updateVisualizeQuickViewRequired()
{
    quickView->updateRequired = true;
    updateVisualizeQuickView();
}

void CentralWidget::visualizeQuickViewClearGraph()
{
    quickView->clearGraph();
}

void CentralWidget::visualizeQuickViewPlotPropertiesTriggered()
{
    // The days come from the selected sensor, of whichever kind. The setters let no more than one
    // source be set, and without either the list stays empty.
    QList<QDate> days;
    if (settings && container)
        days = container->datesAll;
    else if (nonSapFlowSensor)
        days = nonSapFlowSensor->dates();
    if (quickView->editProperties(days))
        updateVisualizeQuickView();
}

void CentralWidget::visualizeExportCurrentGraphData(QString fileName)
{
    const int index = m_visualizeTabWidget->currentIndex();
    // The tab text is the key to the graph in the model, so a tab must always carry its graph's
    // current name. A lookup that finds nothing ends in the warning below.
    VisualizeGraph* graph =
        visualizeModel->graph(index < 0 ? QString() : m_visualizeTabWidget->tabText(index));
    if (!graph) {
        Prompts::instance()->warning(
            tr("Export current graph data"),
            tr("There was a problem getting the graph data. Unable to get the graph."));
        return;
    }
    // The dates are taken on the clock of the curves written, as the graph
    // takes them when it is drawn: never on a clock the plot kept from
    // curves it drew before.
    GraphDataExport data(graph, QDateTime(), 0.0, TimeLineClock());
    // The question about an existing file comes first; if the answer is no, nothing is written.
    if (data.mayReplace(fileName))
        data.write(fileName);
}

// Reports that the quick view was closed through its own window, which does not pass through
// visualizeQuickViewToggled(). Hiding it from there sends no close event, so the signal is not
// emitted for that. The event is merely watched: the base class's answer lets the dock go on
// closing.
bool CentralWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == quickViewDockWidget && event->type() == QEvent::Close)
        emit visualizeQuickViewGraphClosed();
    return QWidget::eventFilter(watched, event);
}

// Runs when a selection on a signals plot is finished, after signalsDataFilterHideRegion() has
// removed the old shading. When no filter is created, the one thing done is removing the
// selection.
void CentralWidget::signalsDataFilterRegionMarked()
{
    if (signalsDataFilterMarking->createFromSelection(this)) {
        emit updateContextSignalsGui();
        emit saveRequired();
        // The new filter changes what the graph shows but not the part of it the user is working
        // on, so the zoom is kept.
        signalsView->requireRedrawNoZoomOut();
        // Just the flag is set, since the user is on the Signals page: the calculations are drawn
        // when their page is opened. requireRedraw() would also reset the zoom there.
        if (settings->sensorKind == SensorKind::Dynagage)
            calculationsView->dirty = true;
        updateSignals();
        quickView->updateRequired = true;
        updateVisualizeRequired();
        quickView->updateRequired = true;
        updateVisualizeQuickView();
    }
    // Outside the condition so that the selection also goes when no filter was created; otherwise
    // its mark would stay on the plot.
    signalsDataFilterMarking->removeSelection();
}

void CentralWidget::signalsDataFilterShowRegion()
{
    signalsDataFilterMarking->showRegion();
}

void CentralWidget::signalsDataFilterHideRegion()
{
    signalsDataFilterMarking->hideRegion();
}

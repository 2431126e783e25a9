#pragma once

#include <QColor>
#include <QDateTime>
#include <QStringList>
#include <QWidget>

class CalculationsView;
class DataContainer;
class FlowRateView;
class FluxDensityView;
class PlotWidget;
class KValuesView;
class KValuesVisualizeView;
class ModuleView;
class SignalsDataFilterMarking;
class SignalsView;
class SurfaceView;
class Files;
class QDockWidget;
class QPushButton;
class QStackedWidget;
class QuickView;
class QTabWidget;
class Sensor;
class Settings;
class Visualize;
class VisualizeGraph;
class VisualizeGraphCurve;
class VisualizePage;

// The main window's central area: a row of module buttons above one page per
// analysis module ("empty", "rawSignals", "kValues", "calculations",
// "fluxDensity", "flowRate", "visualize"). It offers the modules of the
// current sensor's kind, asks the main window, by signals, to rerun stale
// calculation stages before a module is shown, and keeps the pages lazy: a
// refresh request marks a page, which draws at once only while it is shown
// and otherwise when its button is next pressed. Each page is a view class of
// its own (SignalsView, FluxDensityView, FlowRateView ...); this class is
// the face the main window and the dock windows are wired to.
class CentralWidget : public QWidget
{
    Q_OBJECT

public:
    CentralWidget(QWidget* parent, Visualize* visualize, Settings* settings, DataContainer* container);

    void setSettingsAndData(Settings* settings, DataContainer* container);
    void setCurrentModule(QString moduleName);
    void setNonSapFlowSensor(Sensor* sensor);
    void setNonQeltFile();
    void setFilesSelectionPath(QStringList path);
    // The sensor the pages show (null for none) and the Files selection they follow.
    Settings* currentSettings() const { return settings; }
    QStringList currentFilesSelectionPath() const { return filesSelectionPath; }
    // Shows the module buttons of the current sensor's kind; draws nothing.
    void updateGui();
    void visualizeClear();
    void updateVisualizeGui();

    // Index of the K-values sub-page shown: 0 the analysis, 1 the evolution graph.
    int kValuesPageIndex() const;

    // The width the central widget keeps while a module is offered.
    int graphRoom() const;
    // Module name of the page on screen ("empty" while nothing is selected).
    QString currentPageName() const;
    // Index of the page on screen, as the Context window numbers its pages.
    int currentPageIndex() const;
    // Whether the Visualise page holds at least one graph tab.
    bool hasVisualizeGraph() const;
    // The Visualise graph of the current tab and the plot it is drawn on, or null.
    VisualizeGraph* currentVisualizeGraph() const;
    PlotWidget* currentVisualizePlotWidget() const;
    // Loads the series of the root drawing `curve` into its plot item on the
    // graph's time axis; false when it cannot be loaded (no samples then).
    bool visualizeGraphCurveDataUpdate(VisualizeGraph* graph, VisualizeGraphCurve* curve, QDateTime* origin,
                                       double* offset);

    // The name of the graph on screen, the stem of its export file names (the
    // current graph tab's text on the Visualise page); on the 2D flux density
    // page of a sensor with several positions it first asks which graph is meant.
    QString currentGraphName();
    // Saves the graph on screen (the one currentGraphName() chose) as an
    // image, its format by the path's suffix. A failure leaves no file, shows
    // "Cannot write file" and gives false.
    bool saveCurrentGraph(QString path);

    // Colour of position `index` in the palette of the current sensor's
    // number of positions, and the fixed cycle of the other curves.
    QColor color(int index) const;
    static QColor lineColor(int index);

    // The module pages.
    SignalsView* signalsView = nullptr;
    SignalsDataFilterMarking* signalsDataFilterMarking = nullptr;
    FluxDensityView* fluxDensityView = nullptr;
    FlowRateView* flowRateView = nullptr;
    KValuesView* kValuesView = nullptr;
    KValuesVisualizeView* kValuesVisualizeView = nullptr;
    CalculationsView* calculationsView = nullptr;
    VisualizePage* visualizePage = nullptr;

    // Pages drawn by views of their own; each flag marks its view for drawing.
    bool fluxDensity3DDirty = false;
    bool flowRate3DDirty = false;
    double fluxDensity3DBaseScale[3] = {1.0, 1.0, 1.0};
    double flowRate3DBaseScale[3] = {1.0, 1.0, 1.0};
    // The 3D pages of the flux density and flow rate modules.
    SurfaceView* fluxDensity3DPlot = nullptr;
    SurfaceView* flowRate3DPlot = nullptr;

    // Which flux density graph the last currentGraphName() chose: 0 the
    // time graph, 1 the radial profile, 2 both.
    int fluxDensityExportGraphType = 0;

    // The U+00B0 degree sign and "C", for axis titles.
    const QString degreeCelsiusText;

    Files* files = nullptr;
    QDockWidget* quickViewDockWidget = nullptr;
    QuickView* quickView = nullptr;

public slots:
    void clear();
    void visualizeTabChanged(int index);
    void updateSignalsGuiRequired();
    void updateSignalsHrmTemperaturesGuiRequired();
    void updateSignalsGuiRequiredNoZoomOut();
    void updateKValuesGuiRequired();
    void updateKValuesVisualizeGuiRequired();
    void updateCalculationsGuiRequired();
    void updateFluxDensityGuiRequired();
    void updateFluxDensity3DGuiRequired();
    void updateFlowRateGuiRequired();
    void updateFlowRate3DGuiRequired();
    void signalsDataFilterShowRegion();
    void signalsDataFilterHideRegion();
    void kValuesAnalyzePushButtonClicked();
    void kValuesVisualizePushButtonClicked();
    void fluxDensityGraphPushButtonClicked(int index);
    void flowRateGraphPushButtonClicked(int index);
    void fluxDensity3DDefaultViewPushButtonClicked();
    void flowRate3DDefaultViewPushButtonClicked();
    void fluxDensity3DTopViewPushButtonClicked();
    void flowRate3DTopViewPushButtonClicked();
    void fluxDensity3DScaleDoubleSpinBoxValueChanged();
    void flowRate3DScaleDoubleSpinBoxValueChanged();
    void preferencesApplyGraphPropertiesToAll();
    void preferencesUnitsChanged();
    void updateVisualizeRequired();
    void updateVisualizeQuickViewRequired();
    void visualizeQuickViewToggled(bool visible);
    void visualizeQuickViewClearGraph();
    void visualizeQuickViewPlotPropertiesTriggered();
    void visualizeExportCurrentGraphData(QString fileName);
    void visualizeGraphAdded(QString name);
    void visualizeGraphRemoved(QString name);
    void visualizeGraphRenamed(QString oldName, QString newName);
    void visualizeGraphSelected(QString name);
    void visualizeDataFilterClicked(int row);
    void visualizeDataFiltersChanged();
    void visualizeGraphUpdate(QString name);
    void visualizeGraphClear(QString name);
    void updateVisualize();
    void fluxDensityTimeSelectMarkerMoved();
    void fluxDensityPlayTriggered(bool flag);
    void fluxDensityPlayUpdate();

signals:
    void buttonClicked(int index);
    void raiseContext();
    void updateContextSignalsGui();
    void updateContextKValuesGui();
    void kValuesKValueRegressionChanged();
    void kValuesKValueManualChanged();
    void kValuesKValueManualReleased();
    void recalculateFromKValues();
    void recalculateFromCalculations();
    void recalculateFromRawVelocity();
    void recalculateFromFluxDensityOrVelocity();
    void saveRequired();
    void visualizeTabSelected(QString name);
    void visualizeDataFiltersNeedUpdate();
    void visualizeQuickViewGraphClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void buttonClicked(bool checked);
    void signalsDataFilterRegionMarked();
    void signalsApplyGraphPreferences();
    void kValuesApplyGraphPreferences();
    void kValuesVisualizeApplyGraphPreferences();
    void calculationsApplyGraphPreferences();
    void fluxDensityApplyGraphPreferences();
    void flowRateApplyGraphPreferences();
    void visualizeApplyGraphPreferences();
    void fluxDensity3DPlotRotationChanged(double xAngle, double yAngle, double zAngle);
    void fluxDensity3DPlotZoomChanged(double zoom);
    void flowRate3DPlotRotationChanged(double xAngle, double yAngle, double zAngle);
    void flowRate3DPlotZoomChanged(double zoom);

private:
    // Draw operations: each draws only when its page is marked and a
    // sap-flow sensor is current, then clears the mark.
    void updateSignals();
    void updateKValues();
    void updateKValuesVisualize();
    void updateCalculations();
    void updateFluxDensity();
    void updateFluxDensity3D();
    void updateFlowRate();
    void updateFlowRate3D();
    void updateVisualizeQuickView();
    // Whether the module of the button is on screen for a sap-flow sensor.
    bool shows(const QPushButton* button) const;
    // The flux and flow refreshes with their 3D surfaces.
    void fluxDensityRefresh();
    void flowRateRefresh();
    // The page views that draw from the current pair.
    QList<ModuleView*> modulePages() const;
    // A page of the stack, named after its module, in a scroll area of its
    // own; the widget returned holds the page's layout.
    QWidget* makePage(const char* name);
    QWidget* makeMessageBox(const QString& html, QWidget* parent);
    // The image of the graph on screen at the central widget's size.
    QImage currentGraphImage();

    // The module buttons in page order (page index = list index + 1).
    QList<QPushButton*> moduleButtons() const;
    void showOnlyButtons(const QList<QPushButton*>& buttons);
    // While a module is offered the graph area keeps the width its titles and
    // legend need; the blank page leaves the window its first-start size.
    void keepGraphRoom();
    static constexpr int GraphAreaMinimumWidth = 460;
    QPushButton* addModuleButton(const QString& text, const QString& toolTip);

    Visualize* visualizeModel;
    Settings* settings;
    DataContainer* container;
    Sensor* nonSapFlowSensor = nullptr;
    QStringList filesSelectionPath;

    QPushButton* m_signalsPushButton;
    QPushButton* m_kValuesPushButton;
    QPushButton* m_calculationsPushButton;
    QPushButton* m_fluxDensityPushButton;
    QPushButton* m_flowRatePushButton;
    QPushButton* m_visualizePushButton;
    QStackedWidget* m_stackedWidget;
    QStackedWidget* m_kValuesStackedWidget;
    QStackedWidget* m_fluxDensityStackedWidget;
    QStackedWidget* m_flowRateStackedWidget;
    QWidget* m_getStartedWidget;
    QWidget* m_visualizeEmptyWidget;
    QTabWidget* m_visualizeTabWidget;
};

#pragma once

#include <QStringList>
#include <QWidget>

class DataContainer;
class Files;
class QDockWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class Sensor;
class Settings;
class Visualize;

// The main window's central area: a row of module buttons above one page per
// analysis module ("empty", "rawSignals", "kValues", "calculations",
// "fluxDensity", "flowRate", "visualize"). It shows the current sensor's pages
// and asks the main window, by signals, to rerun stale calculation stages
// before a module is shown. The module views draw into these pages.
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
    void visualizeClear();
    void updateVisualizeGui();

    // Module name of the page on screen ("empty" while nothing is selected).
    QString currentPageName() const;
    // Index of the page on screen, as the Context window numbers its pages.
    int currentPageIndex() const;
    // Whether the Visualise page holds at least one graph tab.
    bool hasVisualizeGraph() const;

    Files* files = nullptr;
    QDockWidget* quickViewDockWidget = nullptr;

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
    void visualizeGraphAdded(QString name);
    void visualizeGraphRemoved(QString name);
    void visualizeGraphRenamed(QString oldName, QString newName);
    void visualizeGraphSelected(QString name);
    void visualizeDataFilterClicked(int row);
    void visualizeDataFiltersChanged();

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

private:
    // The module buttons in page order (page index = list index + 1).
    QList<QPushButton*> moduleButtons() const;
    void showOnlyButtons(const QList<QPushButton*>& buttons);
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
    QTabWidget* m_visualizeTabWidget;
};

#pragma once

#include <QDockWidget>

class DataContainer;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class Settings;
class Visualize;

// The Context window: the controls of the module the central widget shows,
// one page per module page, in the same order. Its edits report the stage
// they make stale, the views to refresh and saveRequired, in that order.
class ContextDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    ContextDockWidget(QWidget* parent, Visualize* visualize, Settings* settings, DataContainer* data);

    void setSettingsAndData(Settings* settings, DataContainer* data);
    void clear();
    void visualizeClear();
    void updateVisualizeGui();
    // Index of the page shown (the central widget's page index).
    int currentPageIndex() const;

public slots:
    void updateGui();
    void switchContext(int index);
    void updateFluxDensityGui();
    void updateSignalsGui();
    void updateKValuesGui();
    void updateKValueRegression();
    void updateKValueManual();
    void updateKValueManualReleased();
    void visualizeTabSelected(QString name);
    void visualizeDataFiltersUpdate();

signals:
    void recalculateFromKValues();
    void recalculateFromFluxDensity();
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
    void updateVisualizeQuickViewRequired();
    void updateVisualizeRequired();
    void saveRequired();
    void signalsDataFilterShowRegion();
    void signalsDataFilterHideRegion();
    void kValuesAnalyzePushButtonClicked();
    void kValuesVisualizePushButtonClicked();
    void fluxDensityGraphPushButtonClicked(int index);
    void fluxDensity3DDefaultViewPushButtonClicked();
    void fluxDensity3DTopViewPushButtonClicked();
    void fluxDensity3DScaleDoubleSpinBoxValueChanged();
    void flowRateGraphPushButtonClicked(int index);
    void flowRate3DDefaultViewPushButtonClicked();
    void flowRate3DTopViewPushButtonClicked();
    void flowRate3DScaleDoubleSpinBoxValueChanged();
    void visualizeGraphAdded(QString name);
    void visualizeGraphRemoved(QString name);
    void visualizeGraphRenamed(QString oldName, QString newName);
    void visualizeGraphSelected(QString name);
    void visualizeDataFilterClicked(int row);
    void visualizeDataFiltersChanged();

private:
    // The read-only factors of the last calculation on the flux density (sap velocity) page.
    void buildCalculationFactors(QWidget* page);

    Visualize* visualize;
    Settings* settings;
    DataContainer* data;
    QStackedWidget* m_stackedWidget;
    QGroupBox* m_fluxDensityCalculationFactorsGroupBox;
    QLineEdit* m_fluxDensityThermalDiffusivityLineEdit;
    QLabel* m_fluxDensityWoundCoefficientLabel;
    QLineEdit* m_fluxDensityWoundCoefficientLineEdit;
    QLabel* m_fluxDensityVsLabel;
    QLineEdit* m_fluxDensityVsLineEdit;
};

#pragma once

#include "ui_ContextDockWidget.h"

#include <QDockWidget>
#include <QStringList>
#include <QTimer>

class ContextFlowRatePage;
class ContextFluxDensityPage;
class ContextKValuesPage;
class ContextSignalsPage;
class ContextVisualizePage;
class DataContainer;
class QListWidgetItem;
class Settings;
class Visualize;

// The Context window: the controls of the module the central widget shows,
// one page per module page, in the same order, so the central widget's page
// index is also this window's. It edits the bound sensor's settings in place
// and reports every edit by signals: the stage it makes stale, the views to
// refresh and saveRequired, in that order. Each page's handlers live in a
// page class of its own; this class is the face the main window wires.
class ContextDockWidget : public QDockWidget, public Ui::ContextDockWidget
{
    Q_OBJECT

public:
    // `settings` and `data` are the main window's blank pair: the window
    // starts bound to it and clear() binds it again, so the window never
    // keeps a sensor that may be freed after it was deselected.
    ContextDockWidget(QWidget* parent, Visualize* visualize, Settings* settings, DataContainer* data);
    ~ContextDockWidget() override;

    // Binds another sensor and refreshes the pages; a null argument is ignored.
    void setSettingsAndData(Settings* settings, DataContainer* data);
    // Back to the empty page with the pages' widgets reset and the blank pair
    // bound; writes nothing and emits nothing.
    void clear();
    void visualizeClear();
    void updateVisualizeGui();
    // Index of the page shown (the central widget's page index).
    int currentPageIndex() const;

    Settings* currentSettings() const { return m_settings; }
    DataContainer* currentDataContainer() const { return m_dataContainer; }
    ContextKValuesPage* kValuesPage() const { return m_kValuesPage; }
    ContextFluxDensityPage* fluxDensityPage() const { return m_fluxDensityPage; }
    ContextFlowRatePage* flowRatePage() const { return m_flowRatePage; }
    ContextVisualizePage* visualizePage() const { return m_visualizePage; }

    // The K-values page and the K-value rows of the flux density and flow
    // rate pages show the bound sensor's K-values as they now stand.
    void updateKValuesInUse();
    // A K-value edit of any page: the recalculation from the K-values, every
    // view that shows them, and the modified mark, in that order.
    void emitKValuesEdited();
    ContextSignalsPage* signalsPage() const { return m_signalsPage; }

public slots:
    void updateGui();
    void switchContext(int index);
    void updateFluxDensityGui();
    void updateFluxDensity3DGui();
    void updateFlowRateGui();
    void updateFlowRate3DGui();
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
    friend class ContextSignalsPage;

    Visualize* m_visualize;
    Settings* m_settings;
    DataContainer* m_dataContainer;
    // The pair bound when no sap-flow sensor is.
    Settings* m_blankSettings;
    DataContainer* m_blankDataContainer;
    // Signals page: the list item whose filter span the signals graph shades.
    QListWidgetItem* m_activeDataFilterItem = nullptr;
    ContextSignalsPage* m_signalsPage;
    ContextKValuesPage* m_kValuesPage;
    ContextFluxDensityPage* m_fluxDensityPage;
    ContextFlowRatePage* m_flowRatePage;
    ContextVisualizePage* m_visualizePage;
};

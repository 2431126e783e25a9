#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ContextDockWidget;
class DataContainer;
class Period;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class Settings;

// What the Context window's flux density (sap velocity) and flow rate pages
// share: the choice between the module's 2D graph and its 3D surface, the
// read-only factors of the last calculation, the entire-period K-values of
// an HFD sensor per position (typed in where a K-value is manual), and the
// orientation buttons and axis scales of the surface. Each page class lays
// these parts out on its page of the window's form and says which window
// signals they drive.
class ContextGraphPage : public QObject
{
    Q_OBJECT

public:
    // The widgets' object names start with "m_" + `prefix` ("fluxDensity",
    // "flowRate").
    ContextGraphPage(ContextDockWidget* window, QWidget* page, const QString& prefix);

    // Deletes the K-value rows and shows scales of 1; writes nothing, emits nothing.
    void clear();

    QPushButton* m_2DPushButton = nullptr;
    QPushButton* m_3DPushButton = nullptr;
    QGroupBox* m_calculationFactorsGroupBox = nullptr;
    QLineEdit* m_thermalDiffusivityLineEdit = nullptr;
    QLabel* m_woundCoefficientLabel = nullptr;
    QLineEdit* m_woundCoefficientLineEdit = nullptr;
    QLabel* m_vsLabel = nullptr;
    QLineEdit* m_vsLineEdit = nullptr;
    QGroupBox* m_kValuesGroupBox = nullptr;
    QGridLayout* m_kValuesGridLayout = nullptr;
    QStackedWidget* m_stackedWidget = nullptr;
    QPushButton* m_3DDefaultViewPushButton = nullptr;
    QPushButton* m_3DTopViewPushButton = nullptr;
    QDoubleSpinBox* m_3DXScaleDoubleSpinBox = nullptr;
    QDoubleSpinBox* m_3DYScaleDoubleSpinBox = nullptr;
    QDoubleSpinBox* m_3DZScaleDoubleSpinBox = nullptr;
    QLabel* m_3DZScaleLabel = nullptr;

protected:
    Settings* settings() const;
    DataContainer* data() const;
    Period* currentPeriod() const;

    // The parts, each appended to the page's layout.
    void addGraphButtons(const QString& twoDToolTip, const QString& threeDToolTip);
    void addCalculationFactors(const QString& toolTip);
    void addKValues();
    void addGraphProperties(const QString& twoDimensionalName, const QString& threeDimensionalName,
                            const QString& zLabel, const QString& zToolTip, int scaleLabelWidth);

    // Rebuilds the K-value rows of the current period's positions, their
    // editors reporting to `handler`; false, with no rows, without a period.
    bool rebuildKValueRows(const std::function<void()>& handler);
    // The thermal diffusivity the last calculation used.
    void fillThermalDiffusivity();
    // The wound and Vs correction factors, shown and filled or hidden.
    void showCorrectionFactors(bool shown);
    void setScales(double x, double y, double z);
    // What the scale fields' tool tips say of their values.
    static QString scalingNote();
    // Stores the manual K-values typed in the rows. A text that is no finite
    // number is refused and its row shows the stored value again. True when
    // a stored value changed.
    bool takeManualKValues();
    // The grid of a group of labelled fields, its label column at least `labelWidth` wide.
    static QGridLayout* labelledGrid(QWidget* group, int labelWidth = 135);

    ContextDockWidget* window;
    QWidget* page;
    QVBoxLayout* layout;
    QString prefix;

private:
    QDoubleSpinBox* scaleSpinBox(const char* axis, const QString& toolTip, QWidget* parent);
    void deleteKValueRows();
};

#pragma once

#include "ui_DataFilterDialog.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QStringList>

class DataFilter;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// The modal dialog in which the user chooses a data filter kind with its
// options and span, to create a filter or to edit one. It never changes a
// filter itself: after Accepted the caller reads the getters. Thresholds and
// the offset are shown and returned in display units (stored value times the
// multiplier); the caller divides them before storing. The form's widgets
// are members, under their object names (m_removeDataRadioButton, ...).
class DataFilterDialog : public QDialog, public Ui::DataFilterDialog
{
    Q_OBJECT

public:
    DataFilterDialog(QWidget* parent, QStringList positionNames, bool showPositionInterpolate,
                     double multiplier, DataFilter* filter);
    ~DataFilterDialog() override;

    void setBeginDateTime(QDateTime dateTime);
    void setEndDateTime(QDateTime dateTime);
    QDateTime beginDateTime() const;
    QDateTime endDateTime() const;

    int type() const;
    int removeDataType() const;
    int timeInterpolateType() const;
    double removeDataAboveValue() const;
    double removeDataBelowValue() const;
    double timeInterpolateAboveValue() const;
    double timeInterpolateBelowValue() const;
    double linearTransformOffset() const;
    double linearTransformMultiplier() const;
    QList<int> timeInterpolatePositionIndices() const;
    QList<int> linearTransformPositionIndices() const;
    int positionInterpolatePositionIndex() const;

private slots:
    void removeDataRadioButtonClicked();
    void removeDataAllRadioButtonClicked();
    void removeDataAboveRadioButtonClicked();
    void removeDataBelowRadioButtonClicked();
    void removeDataAboveLineEditTextChanged();
    void removeDataBelowLineEditTextChanged();
    void timeInterpolateRadioButtonClicked();
    void timeInterpolateAllRadioButtonClicked();
    void timeInterpolateAboveRadioButtonClicked();
    void timeInterpolateBelowRadioButtonClicked();
    void timeInterpolateAboveLineEditTextChanged();
    void timeInterpolateBelowLineEditTextChanged();
    void timeInterpolatePositionCheckBoxClicked();
    void timeInterpolatePositionsAllCheckBoxClicked();
    void positionInterpolateRadioButtonClicked();
    void linearTransformRadioButtonClicked();
    void linearTransformPositionCheckBoxClicked();
    void linearTransformPositionsAllCheckBoxClicked();

private:
    void connectSlots();
    void createPositionBoxes(const QStringList& names);
    void showFilter();
    void showThreshold(QRadioButton* radio, QLineEdit* edit, QLineEdit* other, double value);
    void removeDataValidate();
    void timeInterpolateValidate();
    void linearTransformValidate();
    void setOkEnabled(bool enabled);
    static bool isNumber(const QLineEdit* edit);
    static double number(const QLineEdit* edit);
    static QList<int> tickedPositions(const QList<QCheckBox*>& boxes, int count);
    static void tickPositions(const QList<QCheckBox*>& boxes, const QList<int>& positions, int count);
    static bool anyTicked(const QList<QCheckBox*>& boxes);

    int positionCount;
    DataFilter* editedFilter;
    double displayMultiplier;
    QList<QCheckBox*> timeInterpolatePositionBoxes; // item k stands for position count - k
    QList<QCheckBox*> linearTransformPositionBoxes;
};

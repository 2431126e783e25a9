/*
 * Moves the stem, sapwood and thermal values between the Settings object and the form's widgets.
 * fill() and clear() load or blank the whole page; the other handlers each take one user edit,
 * store it, refresh the fields derived from it and then send a request naming the kind of change.
 * Edits of the fixed stem geometry pass through sapwoodStep(), which brings the sapwood depth in
 * line with the new xylem radius and sends one request for the whole chain. Settings must
 * therefore be complete before a request goes out.
 */
#include "SettingsWoodPage.h"

#include "Files.h"
#include "Settings.h"
#include "SettingsDockWidget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSignalBlocker>

#include <algorithm>

namespace
{
// Used in both directions, circumference to diameter and back, so the two fields agree up to
// rounding.
const double Pi = 3.141592653589793;
}

// Settings keep the path with the outermost item first, while the user reads it leaf first. A
// stored {"data.csv", "S1"} is shown as "S1 @ data.csv". The reversal works on a copy, so the
// stored order stays as it was.
QString SettingsWoodPage::displayPath(const QStringList& selectionPath)
{
    QStringList items = selectionPath;
    std::reverse(items.begin(), items.end());
    return items.join(" @ ");
}

// Bark thickness and sapwood depth are in neither list, because both apply to a fixed stem as well
// as to a series.
void SettingsWoodPage::showDimensionRows(bool fixed)
{
    setRowVisible({w->m_stemCircumferenceLabel, w->m_stemCircumferenceLineEdit, w->m_stemDiameterLabel,
                   w->m_stemDiameterLineEdit, w->m_xylemRadiusLabel, w->m_xylemRadiusLineEdit},
                  fixed);
    setRowVisible({w->m_stemDiameterFromFileLabel, w->m_stemDiameterFromFileLineEdit}, !fixed);
}

void SettingsWoodPage::setStemDiameterSourceText(const QString& text)
{
    w->m_stemDiameterFromFileLineEdit->setText(text);
    w->m_stemDiameterFromFileLineEdit->setToolTip(text);
    // Setting the text leaves the cursor at its end, which would scroll a long path to its tail.
    // Going back to position 0 shows the leaf item, and the tooltip holds the full path.
    w->m_stemDiameterFromFileLineEdit->setCursorPosition(0);
}

void SettingsWoodPage::fill()
{
    Settings* s = settings();
    // The combo box index is used directly as the DimensionsType value, here and in
    // dimensionsTypeActivated(), so the entries must keep the order of those values.
    w->m_dimensionsTypeComboBox->setCurrentIndex(s->dimensionsType);
    const bool fixed = s->dimensionsType == DimensionsType::FixedForEntireDataset;
    showDimensionRows(fixed);
    if (!fixed)
        setStemDiameterSourceText(displayPath(s->stemDiameterFromFilePath));

    const std::initializer_list<std::pair<QLineEdit*, double>> dimensions = {
        {w->m_stemCircumferenceLineEdit, s->stemCircumference},
        {w->m_stemDiameterLineEdit, s->stemDiameter()},
        {w->m_barkThicknessLineEdit, s->barkThickness},
        {w->m_xylemRadiusLineEdit, s->xylemRadius()},
        {w->m_sapWoodDepthLineEdit, s->sapWoodDepth}};
    // clear() disables these fields, so filling them has to enable them again.
    for (const auto& field : dimensions) {
        setNumber(field.first, field.second);
        field.first->setEnabled(true);
    }
    w->m_beyondLastThermistorComboBox->setCurrentIndex(s->beyondLastThermistor);
    w->m_beyondLastThermistorComboBox->setEnabled(true);

    setNumber(w->m_thermalDiffusivityLineEdit, s->thermalDiffusivity);
    // The typed diffusivity and the three sample fields are alternatives: the advanced flag locks
    // the first and opens the others.
    w->m_thermalDiffusivityLineEdit->setEnabled(!s->thermalDiffusivityAdvanced);
    // Its handler finds the flag stored already and does nothing.
    w->m_thermalDiffusivityAdvancedCheckBox->setChecked(s->thermalDiffusivityAdvanced);
    w->m_thermalDiffusivityAdvancedCheckBox->setEnabled(true);
    const std::initializer_list<std::pair<QLineEdit*, double>> sample = {
        {w->m_sapWoodFreshWeightLineEdit, s->sapWoodFreshWeight},
        {w->m_sapWoodDryWeightLineEdit, s->sapWoodDryWeight},
        {w->m_sapWoodFreshVolumeLineEdit, s->sapWoodFreshVolume}};
    for (const auto& field : sample) {
        setNumber(field.first, field.second);
        field.first->setEnabled(s->thermalDiffusivityAdvanced);
    }

    // Dynagage swaps the diffusivity group for its own conductivity group, and Tdp shows neither
    // of the two.
    const int kind = s->sensorKind;
    w->m_thermalDiffusivityGroupBox->setVisible(kind != SensorKind::Dynagage && kind != SensorKind::Tdp);
    w->m_dynagageThermalPropertiesGroupBox->setVisible(kind == SensorKind::Dynagage);
    if (kind == SensorKind::Dynagage) {
        setNumber(w->m_dynagageKstLineEdit, s->dynagageKst);
        w->m_dynagageKstLineEdit->setEnabled(true);
    }
    // A Dynagage gauge measures the whole stem: its sapwood follows the xylem radius.
    setRowVisible({w->m_sapWoodDepthLabel, w->m_sapWoodDepthLineEdit, w->m_beyondLastThermistorLabel,
                   w->m_beyondLastThermistorComboBox},
                  kind != SensorKind::Dynagage);
}

void SettingsWoodPage::clear()
{
    w->m_dimensionsTypeComboBox->setCurrentIndex(0);
    // Choosing the fixed rows hides the series field, so a path still standing in it is not seen
    // while the page is empty.
    showDimensionRows(true);
    for (QLineEdit* edit :
         {w->m_stemCircumferenceLineEdit, w->m_stemDiameterLineEdit, w->m_barkThicknessLineEdit,
          w->m_xylemRadiusLineEdit, w->m_sapWoodDepthLineEdit, w->m_thermalDiffusivityLineEdit,
          w->m_sapWoodFreshWeightLineEdit, w->m_sapWoodDryWeightLineEdit, w->m_sapWoodFreshVolumeLineEdit,
          w->m_dynagageKstLineEdit}) {
        edit->clear();
        edit->setEnabled(false);
    }
    w->m_beyondLastThermistorComboBox->setCurrentIndex(0);
    w->m_beyondLastThermistorComboBox->setEnabled(false);
    {
        // The handler of this box reads the settings and may overwrite them. Blocking its signals
        // keeps the blanking of the page from being taken for a user's choice.
        const QSignalBlocker blocker(w->m_thermalDiffusivityAdvancedCheckBox);
        w->m_thermalDiffusivityAdvancedCheckBox->setChecked(false);
    }
    w->m_thermalDiffusivityAdvancedCheckBox->setEnabled(false);
}

void SettingsWoodPage::dimensionsTypeActivated()
{
    const int type = w->m_dimensionsTypeComboBox->currentIndex();
    // Picking the entry that is already in force changes nothing, so the series is not reloaded
    // and no request is sent.
    if (type == settings()->dimensionsType)
        return;
    // The type is stored first and the request goes out last, so whatever answers the request
    // finds the new type, with the series loaded for it.
    settings()->dimensionsType = type;
    settings()->loadStemDiametersFromFile();
    showDimensionRows(type == DimensionsType::FixedForEntireDataset);
    request(SettingsRequests::Dimensions);
}

// The circumference leads here and the other sizes follow from it. With 31.4159 cm and a bark of
// 0.5 cm the diameter becomes 10 and the xylem radius (10 - 2 * 0.5) * 0.5 = 4.5. sapwoodStep()
// then lowers a sapwood depth of 5 to 4.5.
void SettingsWoodPage::stemCircumferenceEditingFinished()
{
    Settings* s = settings();
    double c = 0.0;
    // When takeNumber() returns false the handler stops before any setting or derived field is
    // touched.
    if (!takeNumber(w->m_stemCircumferenceLineEdit, s->stemCircumference, Rule::NotNegative,
                    tr("Stem circumference problem"), tr("The stem circumference cannot be negative."), &c))
        return;
    s->stemCircumference = c;
    s->fixedStemDiameter = c / Pi;
    setNumber(w->m_stemDiameterLineEdit, s->fixedStemDiameter);
    s->fixedXylemRadius = (s->fixedStemDiameter - 2.0 * s->barkThickness) * 0.5;
    setNumber(w->m_xylemRadiusLineEdit, s->fixedXylemRadius);
    sapwoodStep();
}

void SettingsWoodPage::stemDiameterEditingFinished()
{
    Settings* s = settings();
    double d = 0.0;
    if (!takeNumber(w->m_stemDiameterLineEdit, s->stemDiameter(), Rule::NotNegative,
                    tr("Stem diameter problem"), tr("The stem diameter cannot be negative."), &d))
        return;
    // The diameter is the lead value this time: 10 cm gives a circumference of 31.4159 and, with
    // 0.5 cm of bark, a radius of 4.5. The radius must be stored before sapwoodStep(), which reads
    // it from the settings.
    s->fixedStemDiameter = d;
    s->fixedXylemRadius = (d - 2.0 * s->barkThickness) * 0.5;
    setNumber(w->m_xylemRadiusLineEdit, s->fixedXylemRadius);
    s->stemCircumference = d * Pi;
    setNumber(w->m_stemCircumferenceLineEdit, s->stemCircumference);
    sapwoodStep();
}

void SettingsWoodPage::barkThicknessEditingFinished()
{
    Settings* s = settings();
    double b = 0.0;
    if (!takeNumber(w->m_barkThicknessLineEdit, s->barkThickness, Rule::NotNegative,
                    tr("Bark thickness problem"), tr("The bark thickness cannot be negative."), &b))
        return;
    // The new thickness has to be stored before the series is loaded again, or its radii would
    // still be those of the old bark.
    s->barkThickness = b;
    // The radii of a loaded diameter series are derived with the bark thickness.
    s->loadStemDiametersFromFile();
    // With a series there is no single radius to show or to hold the sapwood depth against, so the
    // fixed values stay untouched and the request is sent from here instead of from sapwoodStep().
    if (s->dimensionsType != DimensionsType::FixedForEntireDataset) {
        request(SettingsRequests::Geometry);
        return;
    }
    // The outer size of the stem stays and the radius gives way. For a diameter of 10 cm, a bark
    // going from 0.5 to 1 cm takes the radius from 4.5 to 4.
    s->fixedXylemRadius = (s->stemDiameter() - 2.0 * b) * 0.5;
    setNumber(w->m_xylemRadiusLineEdit, s->fixedXylemRadius);
    sapwoodStep();
}

// Works outwards from the radius to the diameter and circumference, the opposite way to the other
// geometry edits, with the bark thickness held.
void SettingsWoodPage::xylemRadiusEditingFinished()
{
    Settings* s = settings();
    double r = 0.0;
    if (!takeNumber(w->m_xylemRadiusLineEdit, s->xylemRadius(), Rule::NotNegative, tr("Xylem radius problem"),
                    tr("The xylem radius cannot be negative."), &r))
        return;
    // A radius below the sapwood depth is raised to that depth, so here the depth wins. Typing 3
    // with a depth of 4 and a bark of 0.5 gives a radius of 4 and a diameter of 2 * 0.5 + 2 * 4 =
    // 9. Since depth and radius are then equal, sapwoodStep() shows no second message.
    if (r < s->sapWoodDepth) {
        critical(tr("Xylem radius problem"),
                 tr("The xylem radius cannot be smaller than the sapwood depth."));
        s->fixedXylemRadius = s->sapWoodDepth;
        setNumber(w->m_xylemRadiusLineEdit, s->fixedXylemRadius);
    } else {
        s->fixedXylemRadius = r;
    }
    // The diameter follows the radius as the field now shows it.
    s->fixedStemDiameter = 2.0 * s->barkThickness + 2.0 * w->m_xylemRadiusLineEdit->text().toDouble();
    setNumber(w->m_stemDiameterLineEdit, s->fixedStemDiameter);
    s->stemCircumference = s->fixedStemDiameter * Pi;
    setNumber(w->m_stemCircumferenceLineEdit, s->stemCircumference);
    sapwoodStep();
}

// Last step of each edit of the fixed geometry. It reads fixedXylemRadius, so callers must have
// stored the new radius, and it sends the Geometry request on their behalf; a caller that also
// sent one would ask twice.
void SettingsWoodPage::sapwoodStep()
{
    Settings* s = settings();
    const double r = s->fixedXylemRadius;
    // For a Dynagage sensor the depth equals the radius in both directions, growing as well as
    // shrinking, so it is copied without a message.
    if (s->sensorKind == SensorKind::Dynagage) {
        s->sapWoodDepth = r;
        setNumber(w->m_sapWoodDepthLineEdit, r);
    } else if (s->sapWoodDepth > r) {
        // The geometry edit stands; the message tells of the correction it brings.
        critical(tr("Sapwood depth problem"),
                 tr("The sapwood depth cannot be larger than the xylem radius."));
        s->sapWoodDepth = r;
        setNumber(w->m_sapWoodDepthLineEdit, r);
    }
    request(SettingsRequests::Geometry);
}

void SettingsWoodPage::sapWoodDepthEditingFinished()
{
    Settings* s = settings();
    double depth = 0.0;
    if (!takeNumber(w->m_sapWoodDepthLineEdit, s->sapWoodDepth, Rule::NotNegative,
                    tr("Sapwood depth problem"), tr("The sapwood depth cannot be negative."), &depth))
        return;
    // A series' radius changes along the data; only a fixed one bounds the depth here.
    if (s->dimensionsType == DimensionsType::FixedForEntireDataset && depth > s->xylemRadius()) {
        critical(tr("Sapwood depth problem"),
                 tr("The sapwood depth cannot be larger than the xylem radius."));
        s->sapWoodDepth = s->xylemRadius();
        setNumber(w->m_sapWoodDepthLineEdit, s->sapWoodDepth);
    } else {
        s->sapWoodDepth = depth;
    }
    request(SettingsRequests::Sapwood);
}

void SettingsWoodPage::beyondLastThermistorActivated()
{
    // As with the dimensions type, the index is the stored value itself, so the order of the
    // entries matters.
    const int choice = w->m_beyondLastThermistorComboBox->currentIndex();
    if (choice == settings()->beyondLastThermistor)
        return;
    settings()->beyondLastThermistor = choice;
    request(SettingsRequests::FlowProfile);
}

void SettingsWoodPage::thermalDiffusivityEditingFinished()
{
    // No other field on this page is computed from the diffusivity, so editNumber() gets the
    // address of the setting and the request to send, and no further step follows.
    editNumber(w->m_thermalDiffusivityLineEdit, &settings()->thermalDiffusivity, SettingsRequests::Thermal);
}

void SettingsWoodPage::thermalDiffusivityAdvancedToggled()
{
    const bool advanced = w->m_thermalDiffusivityAdvancedCheckBox->isChecked();
    if (advanced == settings()->thermalDiffusivityAdvanced)
        return;
    settings()->thermalDiffusivityAdvanced = advanced;
    // While the advanced option is on, the typed value is kept but locked; the calculations report
    // then writes the calculated diffusivity in its place.
    w->m_thermalDiffusivityLineEdit->setEnabled(!advanced);
    // The heat-pulse kinds always keep the sample fields open.
    if (sensorKind() == SensorKind::Hfd)
        for (QLineEdit* edit : {w->m_sapWoodFreshWeightLineEdit, w->m_sapWoodDryWeightLineEdit,
                                w->m_sapWoodFreshVolumeLineEdit})
            edit->setEnabled(advanced);
    request(SettingsRequests::Thermal);
}

// Unlike the stem dimensions, where 0 is accepted, the sample's two weights and its volume must be
// above zero. All three send the Thermal request, the same as a change of the diffusivity itself.
void SettingsWoodPage::sapWoodFreshWeightEditingFinished()
{
    editNumber(w->m_sapWoodFreshWeightLineEdit, &settings()->sapWoodFreshWeight, SettingsRequests::Thermal,
               Rule::LargerThanZero, tr("Input problem"), tr("Sap wood fresh weight must be larger than 0."));
}

void SettingsWoodPage::sapWoodDryWeightEditingFinished()
{
    editNumber(w->m_sapWoodDryWeightLineEdit, &settings()->sapWoodDryWeight, SettingsRequests::Thermal,
               Rule::LargerThanZero, tr("Input problem"), tr("Sap wood dry weight must be larger than 0."));
}

void SettingsWoodPage::sapWoodFreshVolumeEditingFinished()
{
    editNumber(w->m_sapWoodFreshVolumeLineEdit, &settings()->sapWoodFreshVolume, SettingsRequests::Thermal,
               Rule::LargerThanZero, tr("Input problem"), tr("Sap wood fresh volume must be larger than 0."));
}

void SettingsWoodPage::dynagageKstEditingFinished()
{
    editNumber(w->m_dynagageKstLineEdit, &settings()->dynagageKst, SettingsRequests::Dynagage,
               Rule::LargerThanZero, tr("Input problem"), tr("Kst must be larger than 0."));
}

// Returning true marks the event as used, false leaves it to the normal handling. A drop returns
// true even when its item is refused, since the user has then already been told by
// dropStemDiameterItem().
bool SettingsWoodPage::stemDiameterFromFileEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // The field is read-only, which would refuse the drag by itself.
        static_cast<QDragMoveEvent*>(event)->accept();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        dropStemDiameterItem(drop->mimeData() ? drop->mimeData()->text() : QString());
        drop->accept();
        return true;
    }
    default:
        return false;
    }
}

// Checks that the dropped item leads to a data series before anything is stored, so a refused item
// leaves the earlier path and its loaded series in place.
bool SettingsWoodPage::dropStemDiameterItem(QString text)
{
    // A drag of one item may end its text with a line break.
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    // An item path is leaf first; a series is at most four items deep.
    QStringList path = text.split('@');
    std::reverse(path.begin(), path.end());
    QVector<QDateTime> dateTimes;
    // These vectors only receive the data of the trial read. The series itself is loaded from the
    // stored path further down.
    QVector<double> values, seconds;
    // Three "@" signs make four items, the deepest path allowed. The count is tested first, so a
    // deeper path is never looked up.
    const bool usable =
        text.count('@') <= 3 && Files::instance()->getDataForPath(path, &dateTimes, &values, &seconds);
    if (!usable) {
        critical(
            tr("Stem diameter problem"),
            tr("The 'Files window item' you just dropped cannot be used as a stem diameter entry. Make sure "
               "you select a single item, not a group of items."));
        return false;
    }
    // The path must be stored before loading, because loadStemDiametersFromFile() is given no path
    // of its own.
    settings()->stemDiameterFromFilePath = path;
    settings()->loadStemDiametersFromFile();
    setStemDiameterSourceText(QString(text).replace("@", " @ "));
    request(SettingsRequests::Dimensions);
    return true;
}

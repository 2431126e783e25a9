/*
 * Shows a heat field deformation sensor's name and needle geometry and stores typed numbers back
 * into the window's Settings. Each handler passes editNumber a field, the address of its member
 * and a request list. An unchanged number ends the edit there, and text that is no finite number
 * is replaced by the old value.
 */
#include "SettingsHfdPage.h"

#include "Settings.h"
#include "SettingsDockWidget.h"

void SettingsHfdPage::fill()
{
    const Settings* s = settings();
    w->m_sensorNameLineEdit->setText(s->sensorName);
    setNumber(w->m_axialDistanceLineEdit, s->axialDistance);
    setNumber(w->m_tangentialDistanceLineEdit, s->tangentialDistance);
    setNumber(w->m_thermocoupleDistanceLineEdit, s->thermocoupleDistance);
    setNumber(w->m_firstThermocoupleDepthLineEdit, s->firstThermocoupleDepth);
}

void SettingsHfdPage::clear()
{
    for (QLineEdit* edit :
         {w->m_sensorNameLineEdit, w->m_axialDistanceLineEdit, w->m_tangentialDistanceLineEdit,
          w->m_thermocoupleDistanceLineEdit, w->m_firstThermocoupleDepthLineEdit})
        edit->clear();
}

// FluxGeometry restarts at the flux density or velocity stage and, unlike the position edits
// below, leaves the signals view and the Files labels alone.
void SettingsHfdPage::axialDistanceEditingFinished()
{
    editNumber(w->m_axialDistanceLineEdit, &settings()->axialDistance, SettingsRequests::FluxGeometry);
}

void SettingsHfdPage::tangentialDistanceEditingFinished()
{
    editNumber(w->m_tangentialDistanceLineEdit, &settings()->tangentialDistance,
               SettingsRequests::FluxGeometry);
}

// Depths of the positions change: the Files window relabels them, and every
// view by position is drawn again.
void SettingsHfdPage::thermocoupleDistanceEditingFinished()
{
    editNumber(w->m_thermocoupleDistanceLineEdit, &settings()->thermocoupleDistance,
               SettingsRequests::Positions);
}

void SettingsHfdPage::firstThermocoupleDepthEditingFinished()
{
    editNumber(w->m_firstThermocoupleDepthLineEdit, &settings()->firstThermocoupleDepth,
               SettingsRequests::Positions);
}

/*
 * Shows the three descriptive texts of the current settings and writes edits back to them. An edit
 * asks for a save only, since no calculation is requested for these texts. Filling enables the
 * fields and clearing disables them.
 */
#include "SettingsDataPage.h"

#include "Settings.h"
#include "SettingsDockWidget.h"

#include <QSignalBlocker>

void SettingsDataPage::fill()
{
    w->m_treeSpeciesLineEdit->setText(settings()->treeSpecies);
    w->m_treeSpeciesLineEdit->setEnabled(true);
    w->m_treeIdentifierLineEdit->setText(settings()->treeIdentifier);
    w->m_treeIdentifierLineEdit->setEnabled(true);
    {
        // setPlainText() emits textChanged, which would run descriptionTextChanged() and request a
        // save merely for showing a sensor.
        const QSignalBlocker blocker(w->m_descriptionTextEdit);
        w->m_descriptionTextEdit->setPlainText(settings()->description);
    }
    w->m_descriptionTextEdit->setEnabled(true);
}

void SettingsDataPage::clear()
{
    w->m_treeSpeciesLineEdit->clear();
    w->m_treeSpeciesLineEdit->setEnabled(false);
    w->m_treeIdentifierLineEdit->clear();
    w->m_treeIdentifierLineEdit->setEnabled(false);
    {
        // Unblocked, the placeholder would be stored as the description of the settings still
        // held.
        const QSignalBlocker blocker(w->m_descriptionTextEdit);
        w->m_descriptionTextEdit->setPlainText(tr("Description..."));
    }
    w->m_descriptionTextEdit->setEnabled(false);
}

void SettingsDataPage::descriptionTextChanged()
{
    settings()->description = w->m_descriptionTextEdit->toPlainText();
    request(SettingsRequests::SaveOnly);
}

void SettingsDataPage::treeSpeciesEditingFinished()
{
    const QString text = w->m_treeSpeciesLineEdit->text();
    // Return also ends editing when the text is unchanged; that must not cause a save.
    if (text == settings()->treeSpecies)
        return;
    settings()->treeSpecies = text;
    request(SettingsRequests::SaveOnly);
}

void SettingsDataPage::treeIdentifierEditingFinished()
{
    const QString text = w->m_treeIdentifierLineEdit->text();
    if (text == settings()->treeIdentifier)
        return;
    settings()->treeIdentifier = text;
    request(SettingsRequests::SaveOnly);
}

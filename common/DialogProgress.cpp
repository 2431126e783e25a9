/*
 * Drives one QProgressDialog at a time: begin() builds it, the setters forward to it while it
 * exists, and end() closes and deletes it.
 */
#include "DialogProgress.h"

#include <QApplication>
#include <QProgressDialog>

DialogProgress::~DialogProgress() { end(); }

void DialogProgress::begin(const QString& label, int minimum, int maximum)
{
    end();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return; // no widgets in a console process
    m_dialog = new QProgressDialog(label, QString(), minimum, maximum, QApplication::activeWindow());
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(200);
    // With auto-close and auto-reset off, reaching the maximum leaves the dialog up until end().
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(minimum);
}

void DialogProgress::setLabel(const QString& label)
{
    if (m_dialog)
        m_dialog->setLabelText(label);
}

void DialogProgress::setValue(int value)
{
    if (m_dialog)
        m_dialog->setValue(value);
}

void DialogProgress::setTitle(const QString& title)
{
    if (m_dialog)
        m_dialog->setWindowTitle(title);
}

bool DialogProgress::wasCanceled() const { return m_dialog && m_dialog->wasCanceled(); }

void DialogProgress::end()
{
    if (m_dialog) {
        m_dialog->close();
        // The QPointer turns null here, so a second end(), as from the destructor, does nothing.
        delete m_dialog;
    }
}

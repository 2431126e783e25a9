/*
 * Declares the Progress that shows a dialog, whose setters do nothing while none exists.
 */
#pragma once

#include "Progress.h"

#include <QPointer>

class QProgressDialog;

// Progress shown in an application-modal QProgressDialog (minimum duration 200 ms).
class DialogProgress : public Progress
{
public:
    ~DialogProgress() override;
    void begin(const QString& label, int minimum, int maximum) override;
    void setLabel(const QString& label) override;
    void setTitle(const QString& title) override;
    void setValue(int value) override;
    bool wasCanceled() const override;
    void end() override;

private:
    // Turns null whoever deletes the dialog, end() or its parent window.
    QPointer<QProgressDialog> m_dialog;
};

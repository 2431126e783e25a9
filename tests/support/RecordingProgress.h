#pragma once

#include "Progress.h"

#include <QStringList>

#include <functional>

// Records what the code under test reports as progress instead of showing a
// dialog. Install with RecordingProgress::install(); the log is process-wide.
class RecordingProgress : public Progress
{
public:
    void begin(const QString& label, int minimum, int maximum) override;
    void setLabel(const QString& label) override;
    void setTitle(const QString& title) override;
    void setValue(int value) override;
    bool wasCanceled() const override { return s_cancel; }
    void end() override;

    static void install();
    static void uninstall();
    // Labels of every begun progress, in order.
    static QStringList& labels();
    // Window titles given, in order.
    static QStringList& titles();
    // Makes every later reporter say the user cancelled.
    static void setCancel(bool cancel) { s_cancel = cancel; }
    static int lastValue() { return s_lastValue; }
    // Called with every value reported, so a test can change the world in
    // the middle of the work; empty does nothing.
    static std::function<void(int)>& onValue();

private:
    static bool s_cancel;
    static int s_lastValue;
};

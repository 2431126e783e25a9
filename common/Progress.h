#pragma once

#include <QString>

// Progress of a long load, calculation or export. Work runs on the user
// interface thread, so the production implementation is an application-modal
// progress dialog that appears only when the work lasts longer than 200 ms.
class Progress
{
public:
    virtual ~Progress();

    virtual void begin(const QString& label, int minimum, int maximum) = 0;
    virtual void setLabel(const QString& label) = 0;
    // The window title of the dialog; nothing where there is no window.
    virtual void setTitle(const QString& title) { Q_UNUSED(title) }
    virtual void setValue(int value) = 0;
    // True once the user pressed Cancel (when the dialog offers it).
    virtual bool wasCanceled() const = 0;
    virtual void end() = 0;

    // Creates the reporter for one piece of work; the caller owns it.
    static Progress* create();
    // Tests install a factory that makes their recording reporter; null restores the dialog.
    using Factory = Progress* (*)();
    static void setFactory(Factory factory);

    // Progress begun by a ProgressScope and not yet ended. A prompt never
    // shows over a progress dialog: an application-modal dialog left at 100 %
    // on top of a message box makes the program unusable where no window
    // manager lets the user move it.
    static int openCount();
    // Ends every open progress; the prompts call it before they show.
    static void endAll();
};

// Begins on construction and ends on destruction, so an early return never
// leaves a progress dialog on the screen.
class ProgressScope
{
public:
    ProgressScope(const QString& label, int minimum, int maximum, const QString& title = QString());
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    Progress* operator->() const { return m_progress; }
    // Ends the progress before the scope does, so that the work's messages can
    // follow it; later calls through the scope change nothing on the screen.
    void finish();

private:
    Progress* m_progress;
    bool m_open = true;
};

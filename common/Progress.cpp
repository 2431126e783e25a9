/*
 * Creates reporters and keeps a list of the open scopes, which a ProgressScope joins when built
 * and leaves in finish().
 */
#include "Progress.h"

#include "DialogProgress.h"

#include <QList>

namespace {
Progress::Factory s_factory = nullptr;
QList<ProgressScope*> s_open;
}

Progress::~Progress() = default;

Progress* Progress::create() { return s_factory ? s_factory() : new DialogProgress; }

void Progress::setFactory(Factory factory) { s_factory = factory; }

int Progress::openCount() { return s_open.size(); }

void Progress::endAll()
{
    // Each finish() takes its scope off the list, so the loop ends; the newest goes first.
    while (!s_open.isEmpty())
        s_open.last()->finish();
}

ProgressScope::ProgressScope(const QString& label, int minimum, int maximum, const QString& title)
    : m_progress(Progress::create())
{
    m_progress->begin(label, minimum, maximum);
    if (!title.isEmpty())
        m_progress->setTitle(title);
    s_open.append(this);
}

ProgressScope::~ProgressScope()
{
    finish();
    delete m_progress;
}

void ProgressScope::finish()
{
    // Lets the destructor call this again after an earlier finish() or endAll().
    if (!m_open)
        return;
    m_open = false;
    s_open.removeOne(this);
    m_progress->end();
}

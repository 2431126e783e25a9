#include "Progress.h"

#include "DialogProgress.h"

namespace {
Progress::Factory s_factory = nullptr;
}

Progress::~Progress() = default;

Progress* Progress::create() { return s_factory ? s_factory() : new DialogProgress; }

void Progress::setFactory(Factory factory) { s_factory = factory; }

ProgressScope::ProgressScope(const QString& label, int minimum, int maximum, const QString& title)
    : m_progress(Progress::create())
{
    m_progress->begin(label, minimum, maximum);
    if (!title.isEmpty())
        m_progress->setTitle(title);
}

ProgressScope::~ProgressScope()
{
    m_progress->end();
    delete m_progress;
}

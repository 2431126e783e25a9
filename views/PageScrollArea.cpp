#include "PageScrollArea.h"

#include <QEvent>
#include <QScreen>

namespace
{
// What a main window not yet shown holds above and below its pages: title
// bar, menu bar, module buttons and margins. Once it is shown its own
// measure is used.
constexpr int UnshownChromeHeight = 160;
} // namespace

PageScrollArea::PageScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
}

QSize PageScrollArea::minimumSizeHint() const
{
    QSize hint = QScrollArea::minimumSizeHint();
    if (const QWidget* page = widget())
        hint.setHeight(qMax(hint.height(), qMin(page->minimumSizeHint().height(), room())));
    return hint;
}

int PageScrollArea::room() const
{
    const QWidget* top = window();
    const QScreen* screen = top->screen();
    if (!screen)
        return 0;
    const int chrome =
        top->isVisible() && top != this ? top->frameGeometry().height() - height() : UnshownChromeHeight;
    return qMax(0, screen->availableGeometry().height() - qMax(0, chrome));
}

bool PageScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // A page whose graphs now need another height asks its window again.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void PageScrollArea::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    updateGeometry();
}

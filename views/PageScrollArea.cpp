#include "PageScrollArea.h"

#include "WindowPlacement.h"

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
    lastRoom = room();
    if (const QWidget* page = widget())
        hint.setHeight(qMax(hint.height(), qMin(page->minimumSizeHint().height(), lastRoom)));
    return hint;
}

int PageScrollArea::room() const
{
    const QWidget* top = window();
    const QScreen* screen = top->screen();
    if (!screen)
        return 0;
    // What the window holds above and below its pages and the frame round
    // it, title bar included before the window manager has put it there.
    // Measured by the area that shows the pages, whose height holds for a
    // page not shown too.
    int chrome = UnshownChromeHeight;
    if (top->isVisible() && top != this) {
        const QWidget* area = parentWidget() ? parentWidget() : this;
        const QMargins frame = WindowPlacement::frameMargins(top);
        chrome = top->height() + frame.top() + frame.bottom() - area->height();
    }
    return qMax(0, screen->availableGeometry().height() - qMax(0, chrome));
}

bool PageScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // A page whose graphs now need another height asks its window again, as
    // does every page once the window's frame or place leaves it other room.
    if ((watched == widget() && event->type() == QEvent::LayoutRequest) ||
        (watched == window() && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
         room() != lastRoom))
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void PageScrollArea::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (window() != this)
        window()->installEventFilter(this);
    updateGeometry();
}

#include "ColorSelector.h"

#include "Prompts.h"

#include <QMouseEvent>

ColorSelector::ColorSelector(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    setMinimumWidth(32);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setColor(color);
}

void ColorSelector::setColor(QColor newColor)
{
    color = newColor;
    // Shown while the window is active or not; a disabled swatch is grey.
    QPalette p = palette();
    p.setBrush(QPalette::Active, QPalette::Window, QBrush(color));
    p.setBrush(QPalette::Inactive, QPalette::Window, QBrush(color));
    setPalette(p);
}

void ColorSelector::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QColor picked = Prompts::instance()->colour(color, tr("Select color"));
    // An invalid colour is a cancelled dialog.
    if (!picked.isValid() || picked.rgba() == color.rgba())
        return;
    setColor(picked);
    emit colorSelected(picked);
}

#pragma once

#include "Plot.h"
#include "PlotCurve.h"
#include "PlotData.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

// Events sent straight to a plot's canvas (offscreen, QTest's mouse helpers
// do not reach the event filters of pickers reliably).
namespace PlotEvents
{

inline void mouse(QWidget* canvas, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    // A press holds its button; a move (hover) and a release hold none.
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, pos, canvas->mapToGlobal(pos), changed, held, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &event);
}

inline void drag(QWidget* canvas, QPoint from, QPoint to)
{
    mouse(canvas, QEvent::MouseMove, from);
    mouse(canvas, QEvent::MouseButtonPress, from);
    mouse(canvas, QEvent::MouseMove, (from + to) / 2);
    mouse(canvas, QEvent::MouseMove, to);
    mouse(canvas, QEvent::MouseButtonRelease, to);
}

inline void wheel(QWidget* canvas, int delta, QPoint pos = QPoint(100, 100))
{
    QWheelEvent event(pos, canvas->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas, &event);
}

} // namespace PlotEvents

// A curve y = f(x) over x = 0 .. n-1, attached to the plot.
inline PlotCurve* addCurve(Plot* plot, const QString& title, int n, double (*f)(double),
                           double resolution = 0.5)
{
    QVector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = i;
        y[i] = f(i);
    }
    auto* curve = new PlotCurve(title);
    curve->setData(new PlotData(x, y, resolution));
    curve->attach(plot);
    return curve;
}

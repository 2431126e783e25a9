#pragma once

#include <QColor>
#include <QFrame>

// A colour swatch of the graph properties dialog: shows its colour as its
// background and, on a left click, lets the user pick another one (alpha
// included) through the prompt seam.
class ColorSelector : public QFrame
{
    Q_OBJECT

public:
    explicit ColorSelector(QWidget* parent = nullptr);

    // Stores and shows the colour; emits nothing.
    void setColor(QColor color);

    QColor color = Qt::white;

signals:
    // The user picked a colour that differs from the one shown.
    void colorSelected(QColor color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

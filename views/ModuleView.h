#pragma once

#include <QColor>
#include <QWidget>

class DataContainer;
class Settings;

// One module page of the central widget, drawn from the current sensor's
// settings and data. Pages draw lazily: a refresh request only marks the
// page dirty, and the central widget asks a marked page to draw when it is
// on screen. Drawing never marks the project modified nor rewrites what it
// stores; only a user's own change (a legend click, accepted graph
// properties) asks to be saved.
class ModuleView : public QWidget
{
    Q_OBJECT

public:
    explicit ModuleView(QWidget* parent = nullptr);
    ~ModuleView() override;

    // Borrows the pair; a page never deletes it.
    void setSettingsAndData(Settings* settings, DataContainer* container);
    Settings* currentSettings() const { return settings; }
    DataContainer* currentContainer() const { return container; }

    // Draws when marked and a sensor is current, then clears the mark.
    void redraw();
    // Back to the zoom base with autoscaled axes, marked for drawing.
    virtual void requireRedraw() = 0;
    // Empties the graphs and forgets the mark.
    virtual void clear() = 0;

    // Colour of position `index` in the current sensor's palette.
    QColor color(int index) const;

    bool dirty = false;

signals:
    void saveRequired();

protected:
    virtual void draw() = 0;
    // Holds the page as high as its shown graphs need for their value-axis
    // titles, rather than cut them in a small main window: the page scrolls
    // instead. Called once the titles are set, and again when the page's
    // width changes (a title that wraps over more lines leaves less height).
    void keepValueTitlesWhole();
    void resizeEvent(QResizeEvent* event) override;
    // The width beside `plot`, one of the page's graphs, in the page's layouts.
    int besidePlot(QWidget* plot) const;

    Settings* settings = nullptr;
    DataContainer* container = nullptr;
};

#pragma once

#include <QScrollArea>

// Holds one module page of the central widget. Where the screen has room,
// the page gets the height its graphs need and the main window grows to it,
// as a page without scrolling would; only the part that would push the
// window past the screen's free height (graph titles in large fonts) is left
// to scroll.
class PageScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit PageScrollArea(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The height the page may take without the window leaving the screen.
    int room() const;
    // The room the page was last offered.
    mutable int lastRoom = -1;
};

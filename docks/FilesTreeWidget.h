#pragma once

#include <QPoint>
#include <QStringList>
#include <QTreeWidget>

// The tree of the Files window. Dragging items out carries the item paths of
// every series below them as plain text, which the plot widgets and the
// Settings window's stem-diameter field accept; data files dropped from a
// file manager are handed to the Files window to be added. A key that moves
// the highlight (arrows, Home, End, Page Up and Down, typing a name) reports
// the new selection as a click does.
class FilesTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit FilesTreeWidget(QWidget* parent = nullptr);

    // Item paths of the leaves below an item, in tree order, each once.
    QStringList itemPaths(QTreeWidgetItem* item) const;
    // Leaf first, joined by "@", ending in the data file's full path.
    static QString itemPath(QTreeWidgetItem* item);
    // The drag text of the selected items: their leaves' item paths joined by "\n".
    QString dragText() const;
    // The data files among dropped URLs: local files ending in ".txt", ".csv" or ".bin".
    static QStringList dataFiles(const QList<QUrl>& urls);

signals:
    void filesDropped(QStringList fileNames);
    // The selection a key press left differs from the one before it.
    void selectionChangedByKey();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPoint m_dragStartPosition;
};

/*
 * A tree whose items leave as text and which takes file URLs in. A left press stores its position,
 * and a later move measured against it starts a copy drag with the text built from the selection.
 * Incoming URL drops are filtered by suffix and emitted as paths, while other drops go to the base
 * class. Key presses run the base handling first and are reported only if the selected set
 * changed.
 */
#include "FilesTreeWidget.h"

#include "DataFilePath.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QUrl>

FilesTreeWidget::FilesTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
}

QString FilesTreeWidget::itemPath(QTreeWidgetItem* item)
{
    if (!item)
        return QString();
    // Recurses up to the top-level item: a leaf "a" below "b" in a file whose tool tip starts with
    // "/d/x.txt" gives "a@b@/d/x.txt".
    if (item->parent())
        return item->text(0) + "@" + itemPath(item->parent());
    // A file item shows its base name; its tool tip begins with the full path.
    return item->toolTip(0).split('\n', Qt::KeepEmptyParts).first();
}

QStringList FilesTreeWidget::itemPaths(QTreeWidgetItem* item) const
{
    if (!item)
        return {};
    // An item without children counts as its own leaf, which also ends the recursion.
    if (item->childCount() == 0)
        return {itemPath(item)};
    QStringList paths;
    for (int i = 0; i < item->childCount(); ++i)
        paths += itemPaths(item->child(i));
    paths.removeDuplicates();
    return paths;
}

QString FilesTreeWidget::dragText() const
{
    QStringList paths;
    for (QTreeWidgetItem* item : selectedItems())
        paths += itemPaths(item);
    return paths.join('\n');
}

QStringList FilesTreeWidget::dataFiles(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        // The local path decoded, so that names holding "%" or "#" arrive as they are on disk.
        const QString path = url.toLocalFile();
        if (DataFilePath::suffix(path) != DataFilePath::Suffix::Other)
            paths << path;
    }
    return paths;
}

void FilesTreeWidget::keyPressEvent(QKeyEvent* event)
{
    // Compared as sets: the same items selected in another order are no move.
    const QList<QTreeWidgetItem*> before = selectedItems();
    QTreeWidget::keyPressEvent(event);
    const QList<QTreeWidgetItem*> after = selectedItems();
    if (QSet<QTreeWidgetItem*>(after.begin(), after.end()) !=
        QSet<QTreeWidgetItem*>(before.begin(), before.end()))
        emit selectionChangedByKey();
}

void FilesTreeWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStartPosition = event->pos();
    QTreeWidget::mousePressEvent(event);
}

void FilesTreeWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // A short move with the button held never extends the selection.
    if ((event->pos() - m_dragStartPosition).manhattanLength() < QApplication::startDragDistance()) {
        // Goes past QTreeWidget to QWidget, because the item view's own handler would extend the
        // selection. With a start distance of 10, a move by (3, 4) has length 7 and ends here.
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (selectedItems().isEmpty())
        return;
    auto* mimeData = new QMimeData;
    mimeData->setText(dragText());
    // The drag takes ownership of the MIME data, and Qt deletes the drag object itself after
    // exec(), which returns once the drag has ended.
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData);
    drag->exec(Qt::CopyAction);
}

void FilesTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat("text/uri-list"))
        event->acceptProposedAction();
    else
        QTreeWidget::dragEnterEvent(event);
}

void FilesTreeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void FilesTreeWidget::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat("text/uri-list")) {
        QTreeWidget::dropEvent(event);
        return;
    }
    const QStringList paths = dataFiles(event->mimeData()->urls());
    if (!paths.isEmpty())
        emit filesDropped(paths);
    // Accepted even if no URL named a data file; then no signal is sent.
    event->acceptProposedAction();
}

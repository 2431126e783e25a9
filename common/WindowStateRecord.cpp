#include "WindowStateRecord.h"

#include <QDataStream>
#include <QString>

#include <limits>

namespace
{
// The toolkit's markers: of the record, of its parts and of the items of a
// dock area.
const qint32 VersionMarker = 0xff;
const quint8 ToolBarsMarker = 0xfe;
const quint8 ToolBarsMarkerEx = 0xfc;
const quint8 DockAreasMarker = 0xfd;
const quint8 FloatingTabsMarker = 0xf9;
const quint8 SequenceMarker = 0xfc;
const quint8 TabMarker = 0xfa;
const quint8 WidgetMarker = 0xfb;
const quint8 FloatingFlag = 0x02;

// Left, right, top and bottom.
const int AreaCount = 4;
// Far more than the few docks and toolbars of the window can make.
const int MaxItems = 256;
const int MaxDepth = 16;
// Far beyond any desktop, as for the window's own geometry.
const qint32 FarOut = 1 << 24;

bool within(qint64 value, qint64 low, qint64 high)
{
    return value >= low && value <= high;
}

class Reader
{
public:
    explicit Reader(const QByteArray& bytes) : stream(bytes) {}

    bool atEnd() const { return stream.atEnd(); }
    bool ok() const { return stream.status() == QDataStream::Ok; }

    bool number(qint32* value, qint64 low, qint64 high)
    {
        stream >> *value;
        return ok() && within(*value, low, high);
    }
    bool coordinates(int count)
    {
        qint32 value = 0;
        for (int i = 0; i < count; ++i)
            if (!number(&value, -FarOut, FarOut))
                return false;
        return true;
    }
    // Numbers the toolkit writes but never reads back: a docked item's
    // least and greatest size along its row. A group of tabbed docks writes
    // the greatest size a widget can have plus its tab bar's height, which
    // lies beyond any place or size.
    bool unread(int count)
    {
        qint32 value = 0;
        for (int i = 0; i < count; ++i)
            if (!number(&value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()))
                return false;
        return true;
    }
    bool marker(quint8* value)
    {
        stream >> *value;
        return ok();
    }
    bool name()
    {
        QString text;
        stream >> text;
        return ok();
    }
    bool skip(int bytes) { return stream.skipRawData(bytes) == bytes; }

    // One dock area or a part of it: a row or column of items, or tabs.
    bool dockArea(int depth)
    {
        quint8 kind = 0;
        if (depth > MaxDepth || !marker(&kind) || (kind != SequenceMarker && kind != TabMarker))
            return false;
        qint32 current = -1;
        if (kind == TabMarker && !number(&current, -1, MaxItems))
            return false;
        quint8 orientation = 0;
        qint32 count = 0;
        if (!marker(&orientation) || (orientation != Qt::Horizontal && orientation != Qt::Vertical) ||
            !number(&count, 0, MaxItems) || current >= count)
            return false;
        for (int i = 0; i < count; ++i) {
            quint8 item = 0;
            if (!marker(&item))
                return false;
            // A dock: its name and flags, then where it floats or its place
            // and size in the area; a nested part: its place and size.
            quint8 flags = 0;
            if (item == WidgetMarker) {
                if (!name() || !marker(&flags))
                    return false;
                if ((flags & FloatingFlag) ? !coordinates(4) : !(coordinates(2) && unread(2)))
                    return false;
            } else if (item != SequenceMarker || !coordinates(2) || !unread(2) || !dockArea(depth + 1)) {
                return false;
            }
        }
        return true;
    }

    bool dockAreas()
    {
        qint32 count = 0;
        if (!number(&count, 0, AreaCount))
            return false;
        // Each area once, in order.
        qint32 previous = -1;
        for (int i = 0; i < count; ++i) {
            qint32 area = 0;
            if (!number(&area, previous + 1, AreaCount - 1) || !coordinates(2) || !dockArea(0))
                return false;
            previous = area;
        }
        // The central widget's size, then which area owns each corner.
        if (!coordinates(2))
            return false;
        for (int corner = 0; corner < 4; ++corner) {
            qint32 area = 0;
            if (!number(&area, Qt::LeftDockWidgetArea, Qt::BottomDockWidgetArea) || (area & (area - 1)) != 0)
                return false;
        }
        return true;
    }

    bool toolBars(bool extended)
    {
        qint32 lines = 0;
        if (!number(&lines, 0, MaxItems))
            return false;
        for (int line = 0; line < lines; ++line) {
            qint32 area = 0;
            qint32 count = 0;
            if (!number(&area, 0, AreaCount - 1) || !number(&count, 0, MaxItems))
                return false;
            // Name, shown and orientation, place, preferred size, and the
            // geometry packed in one or two words.
            for (int i = 0; i < count; ++i)
                if (!name() || !skip(1) || !coordinates(2) || !skip(extended ? 8 : 4))
                    return false;
        }
        return true;
    }

    bool part(quint8 kind)
    {
        switch (kind) {
        case DockAreasMarker:
            return dockAreas();
        case ToolBarsMarker:
        case ToolBarsMarkerEx:
            return toolBars(kind == ToolBarsMarkerEx);
        case FloatingTabsMarker:
            return coordinates(4) && dockArea(0);
        default:
            return false;
        }
    }

private:
    QDataStream stream;
};
} // namespace

bool WindowStateRecord::isSound(const QByteArray& record, int version)
{
    Reader reader(record);
    qint32 marker = 0;
    qint32 written = 0;
    if (!reader.number(&marker, VersionMarker, VersionMarker) || !reader.number(&written, version, version))
        return false;
    while (!reader.atEnd()) {
        quint8 kind = 0;
        if (!reader.marker(&kind) || !reader.part(kind))
            return false;
    }
    return reader.ok();
}

/*
 * Connects the source's signals to one slot through the meta-object, so a single recorder serves
 * any QObject class.
 */
#include "SignalRecorder.h"

#include <QMetaMethod>

SignalRecorder::SignalRecorder(QObject* source)
{
    const QMetaObject* meta = source->metaObject();
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("record()"));
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            connect(source, meta->method(i), this, slot);
}

void SignalRecorder::record()
{
    // The index already counts inherited methods, as method() expects, so no offset is added.
    names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
}

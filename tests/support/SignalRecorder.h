#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QStringList>

// Records, in emission order, the names of every signal that a class itself
// declares (its bases' signals are left out), so a test can check a whole
// sequence of emissions at once.
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    explicit SignalRecorder(QObject* sender)
    {
        const QMetaObject* meta = sender->metaObject();
        const QMetaMethod record = metaObject()->method(metaObject()->indexOfSlot("record()"));
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                connect(sender, meta->method(i), this, record);
    }

    QStringList names;

public slots:
    void record()
    {
        names.append(QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()));
    }
};

#pragma once

#include <QObject>
#include <QStringList>

// Records, in order, the names of the signals an object emits: every signal
// the object's own class declares (not those of its bases).
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    explicit SignalRecorder(QObject* source);

    QStringList names;

private slots:
    void record();
};

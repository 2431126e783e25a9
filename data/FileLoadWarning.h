#pragma once

#include <QList>
#include <QString>

class LoadMessages;

// The one "Load data file" warning of a data file. Each sensor of a file
// reads the file on its own (every sap-flow sensor, every group of other
// channels): while the sensors of one file load, what each could not read is
// gathered here and shown in one box, each sensor's lines under its name,
// rather than in a box per sensor with part of the story in each.
class FileLoadWarning
{
public:
    // Gathers what the loads of `dataFileName` report from here on.
    explicit FileLoadWarning(const QString& dataFileName);
    // Shows what was gathered, unless it was shown already.
    ~FileLoadWarning();
    FileLoadWarning(const FileLoadWarning&) = delete;
    FileLoadWarning& operator=(const FileLoadWarning&) = delete;

    // Shows the warning now, once.
    void show();
    // The box of a load of the file that failed, in place of the warning:
    // `title` and `text` say why, what was gathered is its details (the
    // text then says so before its closing `note`), so a file that cannot
    // be loaded is one box.
    void showFailure(const QString& title, const QString& text, const QString& note);

    // What the load of one sensor of `dataFileName` met, `rowRead` whether it
    // read a row: gathered where a warning of that file is open, else shown
    // at once in a box of its own. Nothing where `messages` is empty.
    static void report(const LoadMessages& messages, const QString& dataFileName, const QString& sensorName,
                       bool rowRead);

private:
    // What was gathered, each sensor's lines under its name beside another sensor's.
    LoadMessages gathered(bool* rowRead) const;

    struct Part {
        QString sensorName;
        QString details;
        bool rowRead;
    };

    static FileLoadWarning* s_open; // the innermost warning being gathered
    FileLoadWarning* m_outer;
    QString m_fileName;
    QList<Part> m_parts;
    bool m_shown = false;
};

#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// A plain window showing a text file of the program (the change log, the
// licence) or a data file where the desktop has no viewer of its own.
// Read-only, modeless, deleted when closed.
class TextFileViewer : public QDialog
{
    Q_OBJECT

public:
    TextFileViewer(const QString& title, const QString& text, QWidget* parent = nullptr);

    QString text() const;

    // A file is shown up to this many bytes, cut at a line break, with a
    // note above the text that says so: a logger's download of years stays
    // readable, and memory is never spent on a file nobody scrolls through.
    static constexpr int MaxShownBytes = 4 * 1024 * 1024;

    // Shows the file's text, decoded as the readers decode it (the program's
    // own texts are UTF-8), in a new viewer titled with the file's name; null
    // when the file cannot be read, is not a regular file (or the process
    // has no widgets).
    static TextFileViewer* showFile(const QString& path);

    // The note above the text; empty when the whole file is shown.
    QString note() const;

private:
    void showCutNote();

    int widthForLongestLine(const QString& text) const;

    QPlainTextEdit* m_textEdit;
    QLabel* m_note;
};

#pragma once

#include <QDialog>

class QPlainTextEdit;

// A plain window showing a text file of the program (the change log, the
// licence) where the desktop has no viewer of its own. Read-only, modeless,
// deleted when closed.
class TextFileViewer : public QDialog
{
    Q_OBJECT

public:
    TextFileViewer(const QString& title, const QString& text, QWidget* parent = nullptr);

    QString text() const;

    // The program's own texts are UTF-8; data files are read as ISO 8859-1.
    enum class Encoding { Utf8, Latin1 };

    // Shows the file's text in a new viewer titled with the file's name; null
    // when the file cannot be read (or the process has no widgets).
    static TextFileViewer* showFile(const QString& path, Encoding encoding = Encoding::Utf8);

private:
    int widthForLongestLine(const QString& text) const;

    QPlainTextEdit* m_textEdit;
};

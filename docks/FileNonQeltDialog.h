#pragma once

#include "FileNonQeltSettings.h"
#include "ui_FileNonQeltDialog.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QTime>

class File;
class FileNonQeltSettings;

// The import settings of another logger's text file: delimiters, decimal
// separator, header rows and how the time of a row is given. Every change is
// written at once into the file's settings and the preview table shows how
// the first lines split under them; the caller decides what Cancel means
// (restore a copy, or drop the new file). The form's widgets are members.
class FileNonQeltDialog : public QDialog, public Ui::FileNonQeltDialog
{
    Q_OBJECT

public:
    FileNonQeltDialog(QWidget* parent, File* file);

    // Each format's example: a text the file's reader reads as `now` (the
    // moment a format is edited, where the dialog shows them).
    void showExamples(const QDateTime& now);

    // The preview shows at most this many columns; loading reads them all.
    static constexpr int MaxPreviewColumns = 200;
    // The preview shows at least this many rows without scrolling.
    static constexpr int PreviewRowsInView = 6;

private slots:
    void delimiterClicked(bool checked);
    void delimiterOtherTextEdited(QString text);
    void separatorClicked(bool checked);
    void columnTitlesFromFileClicked(bool checked);
    void columnTitlesRowValueChanged(int value);
    void numHeaderRowsValueChanged(int value);
    void timeFormatChanged(int index);
    void dateTimeDateColumnValueChanged(int value);
    void dateTimeDateFormatEdited(QString text);
    void dateTimeTimeColumnValueChanged(int value);
    void dateTimeTimeFormatEdited(QString text);
    void dateOnlyDateColumnValueChanged(int value);
    void dateOnlyDateFormatEdited(QString text);
    void dateOnlyTimeChanged(QTime time);
    void timeOnlyTimeColumnValueChanged(int value);
    void timeOnlyTimeFormatEdited(QString text);
    void timeOnlyDateChanged(QDate date);
    void decimalTimeColumnValueChanged(int value);
    void decimalTimeTimeUnitChanged(int index);
    void decimalTimeDateTimeChanged(QDateTime dateTime);
    void accepted();

private:
    void updateSettings();
    // What the dialog says of a format no row can be read in, and where it is typed.
    QString refusedText(const FileNonQeltSettings::RefusedFormat& refused) const;
    QLineEdit* formatEdit(const QString& name) const;
    void updatePreview();
    void keepPreviewRowsInView();
    // Widgets to settings, then the preview: how every slot ends.
    void settingsChanged();
    void updateExamples();

    File* m_file;
    FileNonQeltSettings* m_settings;
};

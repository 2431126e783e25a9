/*
 * Connects the import form to the settings held inside a File, so that the preview follows what
 * the user types. The constructor copies the settings into the widgets and then connects the
 * slots; from there a change runs through settingsChanged(), which writes the widgets back and
 * reloads the preview from the same File. Edits to a format also renew the example texts, which
 * are made from the line edits and not from the settings. The OK button leads to accepted(), which
 * keeps the dialog open as long as a format is refused.
 */
#include "FileNonQeltDialog.h"

#include "DateTimeEditSeconds.h"
#include "File.h"
#include "FileNonQeltSettings.h"
#include "FormatWriter.h"
#include "LocalClock.h"
#include "Prompts.h"
#include "ReadingFormat.h"
#include "StoredDateTime.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidgetItem>

#include <algorithm>

// m_settings points into `file` itself and is no copy, so the File has to outlive the dialog, and
// what updateSettings() writes is at once what the File holds.
FileNonQeltDialog::FileNonQeltDialog(QWidget* parent, File* file)
    : QDialog(parent), m_file(file), m_settings(&file->nonQeltSettings)
{
    setupUi(this);
    // This is the dialog's own slot, which hides the QDialog signal of the same name. The button
    // box therefore does not close the dialog; only the accept() at the end of that slot does.
    connect(m_dialogButtonBox, &QDialogButtonBox::accepted, this, &FileNonQeltDialog::accepted);
    connect(m_dialogButtonBox, &QDialogButtonBox::rejected, this, &FileNonQeltDialog::reject);
    const FileNonQeltSettings& s = *m_settings;

    // Widgets are filled before their slots are connected, so that opening
    // the dialog writes nothing into the settings.
    m_delimiterTabCheckBox->setChecked(s.delimiterTab);
    m_delimiterSemicolonCheckBox->setChecked(s.delimiterSemicolon);
    m_delimiterCommaCheckBox->setChecked(s.delimiterComma);
    m_delimiterSpaceCheckBox->setChecked(s.delimiterSpace);
    m_delimiterOtherCheckBox->setChecked(s.delimiterOther);
    m_delimiterOtherLineEdit->setEnabled(s.delimiterOther);
    m_delimiterOtherLineEdit->setText(s.delimiterOtherString);
    // clicked() is emitted for the user's clicks but not for setChecked(), so separatorClicked()
    // can untick the comma box without starting a second round of updates.
    for (QCheckBox* box : {m_delimiterTabCheckBox, m_delimiterSemicolonCheckBox, m_delimiterCommaCheckBox,
                           m_delimiterSpaceCheckBox, m_delimiterOtherCheckBox})
        connect(box, &QCheckBox::clicked, this, &FileNonQeltDialog::delimiterClicked);
    // textEdited() stays silent on setText() and clear(), unlike textChanged(), so the slot may
    // empty the field without being called again.
    connect(m_delimiterOtherLineEdit, &QLineEdit::textEdited, this,
            &FileNonQeltDialog::delimiterOtherTextEdited);

    // A comma cannot be both the decimal separator and a delimiter.
    m_separatorPointRadioButton->setChecked(s.separatorPoint);
    m_separatorCommaRadioButton->setChecked(!s.separatorPoint);
    if (!s.separatorPoint) {
        m_delimiterCommaCheckBox->setChecked(false);
        m_delimiterCommaCheckBox->setEnabled(false);
    }
    connect(m_separatorPointRadioButton, &QRadioButton::clicked, this, &FileNonQeltDialog::separatorClicked);
    connect(m_separatorCommaRadioButton, &QRadioButton::clicked, this, &FileNonQeltDialog::separatorClicked);

    m_columnTitlesFromFileCheckBox->setChecked(s.columnTitlesFromFile);
    m_columnTitlesRowSpinBox->setEnabled(s.columnTitlesFromFile);
    m_columnTitlesRowSpinBox->setValue(s.columnTitlesOnRow);
    m_headerRowsSpinBox->setValue(s.numHeaderRows);
    connect(m_columnTitlesFromFileCheckBox, &QCheckBox::clicked, this,
            &FileNonQeltDialog::columnTitlesFromFileClicked);
    connect(m_columnTitlesRowSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &FileNonQeltDialog::columnTitlesRowValueChanged);
    // valueChanged() is also emitted when code sets a new value. The slots that raise the header
    // rows therefore run numHeaderRowsValueChanged() before they go on.
    connect(m_headerRowsSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &FileNonQeltDialog::numHeaderRowsValueChanged);

    // One stored index serves both the combo box and the stacked pages, so the entries and the
    // pages have to stay in the same order. Reordering them would also change what an already
    // stored timeFormat selects.
    m_timeFormatComboBox->setCurrentIndex(s.timeFormat);
    m_timeFormatStackedWidget->setCurrentIndex(s.timeFormat);
    connect(m_timeFormatComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FileNonQeltDialog::timeFormatChanged);

    m_dateTimeDateColumnSpinBox->setValue(s.dateTimeDateColumn);
    m_dateTimeDateFormatLineEdit->setText(s.dateTimeDateFormat);
    m_dateTimeTimeColumnSpinBox->setValue(s.dateTimeTimeColumn);
    m_dateTimeTimeFormatLineEdit->setText(s.dateTimeTimeFormat);
    connect(m_dateTimeDateColumnSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &FileNonQeltDialog::dateTimeDateColumnValueChanged);
    connect(m_dateTimeDateFormatLineEdit, &QLineEdit::textEdited, this,
            &FileNonQeltDialog::dateTimeDateFormatEdited);
    connect(m_dateTimeTimeColumnSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &FileNonQeltDialog::dateTimeTimeColumnValueChanged);
    connect(m_dateTimeTimeFormatLineEdit, &QLineEdit::textEdited, this,
            &FileNonQeltDialog::dateTimeTimeFormatEdited);

    m_dateOnlyDateColumnSpinBox->setValue(s.dateOnlyDateColumn);
    m_dateOnlyDateFormatLineEdit->setText(s.dateOnlyDateFormat);
    // An invalid stored time is shown as the current time. The fallback reaches the settings only
    // with the next updateSettings(), at the first change or at OK.
    m_dateOnlyTimeEdit->setTime(s.dateOnlyTime.isValid() ? s.dateOnlyTime : QTime::currentTime());
    connect(m_dateOnlyDateColumnSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &FileNonQeltDialog::dateOnlyDateColumnValueChanged);
    connect(m_dateOnlyDateFormatLineEdit, &QLineEdit::textEdited, this,
            &FileNonQeltDialog::dateOnlyDateFormatEdited);
    connect(m_dateOnlyTimeEdit, &QTimeEdit::timeChanged, this, &FileNonQeltDialog::dateOnlyTimeChanged);

    m_timeOnlyTimeColumnSpinBox->setValue(s.timeOnlyTimeColumn);
    m_timeOnlyTimeFormatLineEdit->setText(s.timeOnlyTimeFormat);
    // Today's date on the program's clock stands in for an invalid one, and like the time above it
    // is stored only by the next updateSettings().
    m_timeOnlyDateEdit->setDate(s.timeOnlyDate.isValid()
                                    ? s.timeOnlyDate
                                    : LocalClock::at(QDateTime::currentMSecsSinceEpoch()).date());
    connect(m_timeOnlyTimeColumnSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &FileNonQeltDialog::timeOnlyTimeColumnValueChanged);
    connect(m_timeOnlyTimeFormatLineEdit, &QLineEdit::textEdited, this,
            &FileNonQeltDialog::timeOnlyTimeFormatEdited);
    connect(m_timeOnlyDateEdit, &QDateEdit::dateChanged, this, &FileNonQeltDialog::timeOnlyDateChanged);

    m_decimalTimeColumnSpinBox->setValue(s.decimalTimeColumn);
    m_decimalTimeTimeUnitComboBox->setCurrentIndex(s.decimalTimeTimeUnit);
    // On the program's clock, a start on its pass of a reading the clock shows twice.
    DateTimeEditSeconds::setDateTime(m_decimalTimeDateTimeEdit,
                                     s.decimalTimeDateTime.isValid()
                                         ? s.decimalTimeDateTime
                                         : LocalClock::at(QDateTime::currentMSecsSinceEpoch()));
    connect(m_decimalTimeColumnSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &FileNonQeltDialog::decimalTimeColumnValueChanged);
    connect(m_decimalTimeTimeUnitComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FileNonQeltDialog::decimalTimeTimeUnitChanged);
    connect(m_decimalTimeDateTimeEdit, &QDateTimeEdit::dateTimeChanged, this,
            &FileNonQeltDialog::decimalTimeDateTimeChanged);

    // The examples need the format fields filled, so this comes after them. The preview is loaded
    // through m_file and does not depend on the widgets.
    updateExamples();
    updatePreview();
    keepPreviewRowsInView();
}

void FileNonQeltDialog::keepPreviewRowsInView()
{
    // The form's fields would leave the preview room for a row or two: enough
    // rows to judge how the lines split, under the titles and above a
    // sideways scroll bar. The dialog opens as high as that needs.
    QTableWidget* table = m_previewTableWidget;
    // With a title row of 25 pixels, rows of 30, a scroll bar of 15 and a frame of 1, the minimum
    // is 25 + 6 * 30 + 15 + 2 * 1 = 222 pixels.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() +
                            PreviewRowsInView * table->verticalHeader()->defaultSectionSize() +
                            table->horizontalScrollBar()->sizeHint().height() + 2 * table->frameWidth());
    // The size hint is asked for after the new minimum height is set, so that it includes it.
    // expandedTo() takes the larger width and the larger height, so the dialog can grow here but
    // not shrink.
    resize(size().expandedTo(minimumSizeHint()));
}

void FileNonQeltDialog::updateExamples()
{
    showExamples(LocalClock::at(QDateTime::currentMSecsSinceEpoch()));
}

// The moment is a parameter, so that all four labels show the same instant and a caller can ask
// for the examples of a fixed one.
void FileNonQeltDialog::showExamples(const QDateTime& now)
{
    const QString e = tr("E.g. ");
    // Each example is a text the file's reader reads as this moment, written
    // by the reader's own mirror: a date and a time read together are one
    // date-time's formats; a date read alone takes the letters of a time as
    // text, and a time alone those of a date and "t". A date-time's zone
    // ("t" in either format) is written as the local clock's offset now (UTC
    // where it has none).
    const int offset = now.offsetFromUtc();
    // offsetFromUtc() counts seconds and offsetText() is given milliseconds: two hours ahead of
    // UTC is 7200, passed on as 7200000. The LL suffix makes the product 64 bits wide.
    const QString zone = offset == 0 ? QStringLiteral("UTC") : StoredDateTime::offsetText(offset * 1000LL);
    const auto example = [&](const QLineEdit* edit, FormatWriter::Kind kind) {
        return e + FormatWriter::written(edit->text(), kind, now.date(), now.time(), QLocale(), zone);
    };
    m_dateTimeDatePreviewLabel->setText(example(m_dateTimeDateFormatLineEdit, FormatWriter::Kind::DateTime));
    m_dateTimeTimePreviewLabel->setText(example(m_dateTimeTimeFormatLineEdit, FormatWriter::Kind::DateTime));
    m_dateOnlyDatePreviewLabel->setText(example(m_dateOnlyDateFormatLineEdit, FormatWriter::Kind::Date));
    m_timeOnlyTimePreviewLabel->setText(example(m_timeOnlyTimeFormatLineEdit, FormatWriter::Kind::Time));
}

// The order matters: the preview is loaded by the File from the settings, so loading it first
// would show the split from before the change.
void FileNonQeltDialog::settingsChanged()
{
    updateSettings();
    updatePreview();
}

void FileNonQeltDialog::delimiterClicked(bool checked)
{
    // sender() tells which of the five boxes was clicked, which works only while the slot is
    // called by a signal. Unticking "other" disables its field but keeps the text, which is still
    // stored.
    if (sender() == m_delimiterOtherCheckBox)
        m_delimiterOtherLineEdit->setEnabled(checked);
    settingsChanged();
}

// Only a text that is exactly one comma is dropped. settingsChanged() reads the field again and
// not `text`, so the emptied field is what gets stored.
void FileNonQeltDialog::delimiterOtherTextEdited(QString text)
{
    // The comma has a check box of its own.
    if (text == ",")
        m_delimiterOtherLineEdit->clear();
    settingsChanged();
}

// Both radio buttons end here and the sender decides. Going to the decimal comma and back to the
// point makes the comma box available again but leaves it unticked, as its earlier state is not
// remembered.
void FileNonQeltDialog::separatorClicked(bool)
{
    if (sender() == m_separatorPointRadioButton) {
        m_delimiterCommaCheckBox->setEnabled(true);
    } else {
        m_delimiterCommaCheckBox->setChecked(false);
        m_delimiterCommaCheckBox->setEnabled(false);
    }
    settingsChanged();
}

// With titles on row 3 and one header row, ticking the box raises the header rows to 3. Unticking
// it leaves the header rows as they are.
void FileNonQeltDialog::columnTitlesFromFileClicked(bool checked)
{
    m_columnTitlesRowSpinBox->setEnabled(checked);
    // The titles row is a header row itself.
    if (checked && m_headerRowsSpinBox->value() < m_columnTitlesRowSpinBox->value())
        m_headerRowsSpinBox->setValue(m_columnTitlesRowSpinBox->value());
    settingsChanged();
}

void FileNonQeltDialog::columnTitlesRowValueChanged(int value)
{
    // The header rows are only ever raised here: moving the titles from row 2 to row 5 turns 2
    // header rows into 5, and moving them back to row 2 leaves 5.
    if (m_headerRowsSpinBox->value() < value)
        m_headerRowsSpinBox->setValue(value);
    settingsChanged();
}

void FileNonQeltDialog::numHeaderRowsValueChanged(int)
{
    settingsChanged();
}

// Only the visible page changes. The fields of the other pages keep their contents and are still
// stored, so switching back loses nothing.
void FileNonQeltDialog::timeFormatChanged(int index)
{
    m_timeFormatStackedWidget->setCurrentIndex(index);
    settingsChanged();
}

// The new value is ignored here and in the similar slots below, because updateSettings() reads
// every widget itself.
void FileNonQeltDialog::dateTimeDateColumnValueChanged(int)
{
    settingsChanged();
}

// A format edit renews all four examples, not just its own, so that the labels keep showing one
// common moment.
void FileNonQeltDialog::dateTimeDateFormatEdited(QString)
{
    updateExamples();
    settingsChanged();
}

void FileNonQeltDialog::dateTimeTimeColumnValueChanged(int)
{
    settingsChanged();
}

void FileNonQeltDialog::dateTimeTimeFormatEdited(QString)
{
    updateExamples();
    settingsChanged();
}

void FileNonQeltDialog::dateOnlyDateColumnValueChanged(int)
{
    settingsChanged();
}

void FileNonQeltDialog::dateOnlyDateFormatEdited(QString)
{
    updateExamples();
    settingsChanged();
}

void FileNonQeltDialog::dateOnlyTimeChanged(QTime)
{
    settingsChanged();
}

void FileNonQeltDialog::timeOnlyTimeColumnValueChanged(int)
{
    settingsChanged();
}

void FileNonQeltDialog::timeOnlyTimeFormatEdited(QString)
{
    updateExamples();
    settingsChanged();
}

void FileNonQeltDialog::timeOnlyDateChanged(QDate)
{
    settingsChanged();
}

void FileNonQeltDialog::decimalTimeColumnValueChanged(int)
{
    settingsChanged();
}

void FileNonQeltDialog::decimalTimeTimeUnitChanged(int)
{
    settingsChanged();
}

// The signal's argument is left unused: updateSettings() takes the date-time through
// DateTimeEditSeconds, as the constructor set it.
void FileNonQeltDialog::decimalTimeDateTimeChanged(QDateTime)
{
    settingsChanged();
}

// Three checks run in turn, and the first that fails warns, moves the focus to a field and returns
// with the dialog still open. The first two read the line edits whichever time layout is chosen;
// the last asks the settings.
void FileNonQeltDialog::accepted()
{
    // A format whose quote is never closed reads no row: it is refused
    // here, where it is typed.
    for (QLineEdit* edit : {m_dateTimeDateFormatLineEdit, m_dateTimeTimeFormatLineEdit,
                            m_dateOnlyDateFormatLineEdit, m_timeOnlyTimeFormatLineEdit}) {
        if (ReadingFormat::readable(edit->text()))
            continue;
        Prompts::instance()->warning(windowTitle(),
                                     tr("The format \"%1\" cannot be read: %2.")
                                         .arg(edit->text(), ReadingFormat::whyNotReadable(edit->text())));
        edit->setFocus();
        return;
    }
    // A stamp names one zone: a date and a time read together with a zone
    // in each would read no row.
    if (!ReadingFormat::oneZoneAtMost(m_dateTimeDateFormatLineEdit->text(),
                                      m_dateTimeTimeFormatLineEdit->text())) {
        Prompts::instance()->warning(
            windowTitle(),
            tr("The formats \"%1\" and \"%2\" cannot be read together: a row names one time "
               "zone, and they hold more than one \"t\".")
                .arg(m_dateTimeDateFormatLineEdit->text(), m_dateTimeTimeFormatLineEdit->text()));
        m_dateTimeTimeFormatLineEdit->setFocus();
        return;
    }
    // refusedFormat() judges the settings and not the widgets, so they are written first. This
    // also stores the fallback date and times when the user presses OK without having changed
    // anything.
    updateSettings();
    // A format the chosen layout reads every row with and no row can be read in.
    const FileNonQeltSettings::RefusedFormat refused = m_settings->refusedFormat();
    // An empty name means that no format was refused.
    if (!refused.name.isEmpty()) {
        Prompts::instance()->warning(windowTitle(), refusedText(refused));
        formatEdit(refused.name)->setFocus();
        return;
    }
    accept();
}

// Chooses between the reason carried by the refusal and a message of its own for an empty format.
// It compares columns in the settings, so updateSettings() has to have run before.
QString FileNonQeltDialog::refusedText(const FileNonQeltSettings::RefusedFormat& refused) const
{
    // In one column an empty time format is refused for what the date format lacks.
    const bool wholeStamp = refused.name == QLatin1String("DateTimeTimeFormat") &&
                            m_settings->dateTimeTimeColumn == m_settings->dateTimeDateColumn;
    // With date and time both in column 1 and no time format, the refusal's own text is used
    // although the format is empty. With columns 1 and 2 the same empty format gets the message
    // below.
    if (!ReadingFormat::isEmpty(refused.format) || wholeStamp) {
        const QString text = refused.text();
        // The reason comes as a fragment and is made a sentence: its first letter is raised and a
        // full stop added.
        return text.left(1).toUpper() + text.mid(1) + QLatin1Char('.');
    }
    // A single arg() replaces both places of %1, so a `what` of "date" gives "The date format is
    // empty: the date of every row is read in it."
    QString text = tr("The %1 format is empty: the %1 of every row is read in it.").arg(refused.what);
    if (refused.name == QLatin1String("DateTimeTimeFormat"))
        text += tr(" Only where the date and the time are in one column may the time format be "
                   "empty: the date format then reads both.");
    return text;
}

// The names have to match those set by refusedFormat(). A name not listed falls through to the
// time-only field, so a new format needs its own branch here.
QLineEdit* FileNonQeltDialog::formatEdit(const QString& name) const
{
    return name == QLatin1String("DateTimeDateFormat")   ? m_dateTimeDateFormatLineEdit
           : name == QLatin1String("DateTimeTimeFormat") ? m_dateTimeTimeFormatLineEdit
           : name == QLatin1String("DateOnlyDateFormat") ? m_dateOnlyDateFormatLineEdit
                                                         : m_timeOnlyTimeFormatLineEdit;
}

// Copies every widget, whatever time layout is chosen. A new setting needs three places: its
// filling and its connection in the constructor, and its line here; without the last, edits never
// reach the File.
void FileNonQeltDialog::updateSettings()
{
    FileNonQeltSettings& s = *m_settings;
    s.delimiterTab = m_delimiterTabCheckBox->isChecked();
    s.delimiterSemicolon = m_delimiterSemicolonCheckBox->isChecked();
    s.delimiterComma = m_delimiterCommaCheckBox->isChecked();
    s.delimiterSpace = m_delimiterSpaceCheckBox->isChecked();
    s.delimiterOther = m_delimiterOtherCheckBox->isChecked();
    s.delimiterOtherString = m_delimiterOtherLineEdit->text();
    s.separatorPoint = m_separatorPointRadioButton->isChecked();
    s.columnTitlesFromFile = m_columnTitlesFromFileCheckBox->isChecked();
    s.columnTitlesOnRow = m_columnTitlesRowSpinBox->value();
    s.numHeaderRows = m_headerRowsSpinBox->value();
    s.timeFormat = m_timeFormatComboBox->currentIndex();
    s.dateTimeDateColumn = m_dateTimeDateColumnSpinBox->value();
    s.dateTimeDateFormat = m_dateTimeDateFormatLineEdit->text();
    s.dateTimeTimeColumn = m_dateTimeTimeColumnSpinBox->value();
    s.dateTimeTimeFormat = m_dateTimeTimeFormatLineEdit->text();
    s.dateOnlyDateColumn = m_dateOnlyDateColumnSpinBox->value();
    s.dateOnlyDateFormat = m_dateOnlyDateFormatLineEdit->text();
    s.dateOnlyTime = m_dateOnlyTimeEdit->time();
    s.timeOnlyTimeColumn = m_timeOnlyTimeColumnSpinBox->value();
    s.timeOnlyTimeFormat = m_timeOnlyTimeFormatLineEdit->text();
    s.timeOnlyDate = m_timeOnlyDateEdit->date();
    s.decimalTimeColumn = m_decimalTimeColumnSpinBox->value();
    s.decimalTimeTimeUnit = m_decimalTimeTimeUnitComboBox->currentIndex();
    s.decimalTimeDateTime = Xml::storedDateTime(DateTimeEditSeconds::dateTime(m_decimalTimeDateTimeEdit));
}

// The first row returned holds the column titles and the others the data. The table is filled anew
// each time, and the items it held before are deleted by the table when they are replaced.
void FileNonQeltDialog::updatePreview()
{
    const QVector<QStringList> rows = m_file->nonQeltLoadPreview();
    // clear() removes the items and the headers but keeps the table's dimensions, so an empty grid
    // remains. The group box keeps its last title.
    if (rows.isEmpty()) {
        m_previewTableWidget->clear();
        return;
    }
    m_previewTableWidget->hide();
    // Every column of the data rows, also where the titles line has fewer
    // fields; but no more than a person reads, as a line of thousands of
    // delimiters would otherwise cost a table item for each.
    int fileColumns = 0;
    // The widest row decides: 3 titles over a data row of 5 fields give 5 columns, the last two
    // headed Column4 and Column5.
    for (const QStringList& row : rows)
        fileColumns = std::max(fileColumns, int(row.size()));
    const int columns = std::min(fileColumns, MaxPreviewColumns);
    // A row of 1500 fields shows 200 columns, and the title then names both numbers, so that the
    // cut is not taken for the end of the line.
    m_previewGroupBox->setTitle(columns < fileColumns
                                    ? tr("Preview (limited to 100 rows and to the first %1 of %2 columns)")
                                          .arg(columns)
                                          .arg(fileColumns)
                                    : tr("Preview (limited to 100 rows)"));
    // Without a single field the table stays hidden, until a later preview that has columns
    // reaches show().
    if (columns == 0)
        return;
    // Enabled alone means that the cells can be neither edited nor selected.
    const Qt::ItemFlags flags = Qt::ItemIsEnabled;
    m_previewTableWidget->setColumnCount(columns);
    const QStringList& titles = rows.first();
    for (int c = 0; c < columns; ++c) {
        // Columns past the titles are named as the reader names an untitled column.
        auto* header = new QTableWidgetItem(
            c < titles.size() ? titles.at(c) : QStringLiteral("Column") + QString::number(c + 1));
        header->setFlags(flags);
        m_previewTableWidget->setHorizontalHeaderItem(c, header);
    }
    // The titles row is not counted, as it went into the header. With titles alone this is 0 and
    // the loop below does not run.
    m_previewTableWidget->setRowCount(rows.size() - 1);
    // Painting is held back while the cells are set one by one, and has to be switched on again
    // afterwards or the table would stay unpainted.
    m_previewTableWidget->setUpdatesEnabled(false);
    for (int r = 1; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c) {
            // value() gives an empty text for a row shorter than the widest one, where at() would
            // be out of range.
            auto* cell = new QTableWidgetItem(rows.at(r).value(c));
            cell->setFlags(flags);
            m_previewTableWidget->setItem(r - 1, c, cell);
        }
    m_previewTableWidget->setUpdatesEnabled(true);
    m_previewTableWidget->show();
}

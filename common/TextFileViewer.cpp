#include "TextFileViewer.h"

#include "RegularFile.h"
#include "TextEncoding.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtMath>

TextFileViewer::TextFileViewer(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent), m_textEdit(new QPlainTextEdit(this)), m_note(new QLabel(this))
{
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    m_textEdit->setReadOnly(true);
    // The change log and the licence are wrapped by hand to list items and
    // paragraphs, a data file's lines are its records: a line broken once
    // more by the window's edge would read as two. A long line scrolls.
    m_textEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_textEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_textEdit->setPlainText(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    m_note->setWordWrap(true);
    m_note->hide();
    layout->addWidget(m_note);
    layout->addWidget(m_textEdit);
    layout->addWidget(buttons);
    resize(qMax(700, widthForLongestLine(text)), 550);
}

// The window opens as wide as the longest line, so that no line needs the
// scroll bar; the screen's width is the limit.
int TextFileViewer::widthForLongestLine(const QString& text) const
{
    const QFontMetrics metrics(m_textEdit->font());
    int longest = 0;
    for (const QString& line : text.split('\n'))
        longest = qMax(longest, metrics.horizontalAdvance(line));
    const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    const int needed = longest + 2 * qCeil(m_textEdit->document()->documentMargin()) +
                       2 * m_textEdit->frameWidth() +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_textEdit) + margins +
                       metrics.averageCharWidth();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qMin(needed, screen->availableGeometry().width()) : needed;
}

QString TextFileViewer::text() const
{
    return m_textEdit->toPlainText();
}

QString TextFileViewer::note() const
{
    return m_note->isHidden() ? QString() : m_note->text();
}

void TextFileViewer::showCutNote()
{
    const int megabytes = MaxShownBytes / (1024 * 1024);
    m_note->setText(tr("The file is longer than %1 MB: only its first %1 MB are shown.").arg(megabytes));
    m_note->show();
}

TextFileViewer* TextFileViewer::showFile(const QString& path)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    QFile file(path);
    QString error;
    if (!RegularFile::open(&file, &error, QIODevice::Text))
        return nullptr;
    QByteArray bytes = file.read(MaxShownBytes);
    // Cut after the last whole line, so that no record shows half; a line
    // longer than all that is shown is cut at a character's start, so that
    // it still reads as the UTF-8 it is.
    const bool cut = !file.atEnd();
    if (cut && bytes.lastIndexOf('\n') >= 0)
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    else if (cut)
        bytes.truncate(TextEncoding::wholeCharactersLength(bytes.constData(), bytes.size()));
    const QString text = TextEncoding::decodeFileStart(bytes);
    auto* viewer = new TextFileViewer(QFileInfo(path).fileName(), text, QApplication::activeWindow());
    if (cut)
        viewer->showCutNote();
    viewer->show();
    viewer->raise();
    return viewer;
}

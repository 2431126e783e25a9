#include "TextFileViewer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TextFileViewer::TextFileViewer(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent), m_textEdit(new QPlainTextEdit(this))
{
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    m_textEdit->setReadOnly(true);
    m_textEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_textEdit->setPlainText(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_textEdit);
    layout->addWidget(buttons);
    resize(700, 550);
}

QString TextFileViewer::text() const
{
    return m_textEdit->toPlainText();
}

TextFileViewer* TextFileViewer::showFile(const QString& path)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return nullptr;
    auto* viewer = new TextFileViewer(QFileInfo(path).fileName(), QString::fromUtf8(file.readAll()),
                                      QApplication::activeWindow());
    viewer->show();
    viewer->raise();
    return viewer;
}

#include "WidgetPrompts.h"

#include "Progress.h"
#include "TitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPixmap>

namespace
{

// Every prompt asks for its parent first: a progress dialog still open would
// stay on top of the prompt, so it is ended here. Where no window is active
// (the progress dialog just ended was, or a window manager has not yet given
// the focus back after a file dialog), the program's main window takes the
// prompt: a prompt without a parent is centred on the screen, far from the
// window it speaks of on a large screen.
QWidget* parentWidget()
{
    Progress::endAll();
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->inherits("QMainWindow"))
            return widget;
    return nullptr;
}

// A message box sizes itself to its text and buttons, and so a short text
// under a long title ("Stem diameter problem") would have its title cut; a
// row as wide as the title needs holds the box wider. Added last: a box lays
// itself out anew when its texts change.
Prompts::Button exec(QMessageBox* box)
{
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(TitleBar::widthFor(box, box->windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return Prompts::Button(box->exec());
}

Prompts::Button messageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                           const QString& details, Prompts::Buttons buttons, Prompts::Button defaultButton)
{
    QMessageBox box(icon, title, text, QMessageBox::StandardButtons(int(buttons)), parentWidget());
    if (!details.isEmpty())
        box.setDetailedText(details);
    if (defaultButton != Prompts::NoButton)
        box.setDefaultButton(QMessageBox::StandardButton(int(defaultButton)));
    return exec(&box);
}

} // namespace

Prompts::Button WidgetPrompts::critical(const QString& title, const QString& text, const QString& details,
                                        Buttons buttons, Button defaultButton)
{
    return messageBox(QMessageBox::Critical, title, text, details, buttons, defaultButton);
}

Prompts::Button WidgetPrompts::warning(const QString& title, const QString& text, const QString& details,
                                       Buttons buttons, Button defaultButton)
{
    return messageBox(QMessageBox::Warning, title, text, details, buttons, defaultButton);
}

Prompts::Button WidgetPrompts::information(const QString& title, const QString& text, const QString& details,
                                           Buttons buttons, Button defaultButton)
{
    return messageBox(QMessageBox::Information, title, text, details, buttons, defaultButton);
}

Prompts::Button WidgetPrompts::question(const QString& title, const QString& text, Buttons buttons,
                                        Button defaultButton)
{
    return messageBox(QMessageBox::Question, title, text, QString(), buttons, defaultButton);
}

Prompts::Button WidgetPrompts::choice(const QString& title, const QString& text,
                                      const QString& informativeText,
                                      const QList<QPair<Button, QString>>& buttonTexts, Buttons buttons,
                                      Button defaultButton)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::StandardButtons(int(buttons)),
                    parentWidget());
    box.setInformativeText(informativeText);
    for (const auto& buttonText : buttonTexts)
        if (QAbstractButton* button = box.button(QMessageBox::StandardButton(int(buttonText.first))))
            button->setText(buttonText.second);
    if (defaultButton != Prompts::NoButton)
        box.setDefaultButton(QMessageBox::StandardButton(int(defaultButton)));
    return exec(&box);
}

Prompts::Button WidgetPrompts::notice(const QString& title, const QString& richText, const QString& iconPath)
{
    QMessageBox box(parentWidget());
    box.setWindowTitle(title);
    box.setTextFormat(Qt::RichText);
    box.setText(richText);
    box.setIconPixmap(QPixmap(iconPath).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    box.setStandardButtons(QMessageBox::Ok);
    return exec(&box);
}

QString WidgetPrompts::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileName(parentWidget(), caption, dir, filter);
}

QStringList WidgetPrompts::openFileNames(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parentWidget(), caption, dir, filter);
}

QString WidgetPrompts::saveFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getSaveFileName(parentWidget(), caption, dir, filter);
}

QString WidgetPrompts::saveFileNameAskingNothing(const QString& caption, const QString& dir,
                                                 const QString& filter)
{
    return QFileDialog::getSaveFileName(parentWidget(), caption, dir, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString WidgetPrompts::existingFolder(const QString& caption, const QString& dir)
{
    return QFileDialog::getExistingDirectory(parentWidget(), caption, dir);
}

QString WidgetPrompts::text(const QString& title, const QString& label, const QString& value, bool* ok)
{
    return QInputDialog::getText(parentWidget(), title, label, QLineEdit::Normal, value, ok);
}

int WidgetPrompts::integer(const QString& title, const QString& label, int value, int min, int max, bool* ok)
{
    return QInputDialog::getInt(parentWidget(), title, label, value, min, max, 1, ok);
}

double WidgetPrompts::number(const QString& title, const QString& label, double value, double min, double max,
                             int decimals, bool* ok)
{
    return QInputDialog::getDouble(parentWidget(), title, label, value, min, max, decimals, ok);
}

QString WidgetPrompts::item(const QString& title, const QString& label, const QStringList& items, int current,
                            bool* ok)
{
    return QInputDialog::getItem(parentWidget(), title, label, items, current, false, ok);
}

QColor WidgetPrompts::colour(const QColor& initial, const QString& title)
{
    return QColorDialog::getColor(initial, parentWidget(), title, QColorDialog::ShowAlphaChannel);
}

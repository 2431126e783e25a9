#include "ModalDriver.h"
#include "TestMain.h"
#include "WidgetPrompts.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{
// The texts of the boxes a dialog raised: those answered Yes, and those
// without a Yes button, which are closed unanswered for the test to fail.
struct Boxes {
    QStringList answered;
    QStringList withoutYes;
};

// Answers Yes to each box the dialog raises while it is open, noting its text.
void answerBoxesOf(QPointer<QFileDialog> dialog, std::shared_ptr<Boxes> boxes)
{
    QTimer::singleShot(10, [dialog, boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                boxes->answered.append(box->text());
                yes->click();
            } else {
                boxes->withoutYes.append(box->text());
                box->reject();
            }
        }
        if (dialog && dialog->isVisible())
            answerBoxesOf(dialog, boxes);
    });
}
} // namespace

// The toolkit's save dialog asks before a file of the typed name is replaced;
// the dialog of a command that writes other files than the name typed asks
// nothing, so that the command asks about the files it writes.
class TestSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    void existingFile_data()
    {
        QTest::addColumn<bool>("askingNothing");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("the dialog that asks")
            << false << QStringList{"out.txt already exists.\nDo you want to replace it?"};
        QTest::newRow("the dialog that asks nothing") << true << QStringList();
    }

    void existingFile()
    {
        QFETCH(bool, askingNothing);
        QFETCH(QStringList, boxes);
        QTemporaryDir folder;
        const QString path = folder.filePath("out.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
        file.close();
        const auto shown = std::make_shared<Boxes>();
        const auto stillOpen = std::make_shared<bool>(false);
        // Waited for up to a minute: a busy machine may take long to show the dialog.
        onModal<QFileDialog>(
            [shown, stillOpen](QFileDialog* dialog) {
                answerBoxesOf(dialog, shown);
                // As a user answers: the name typed into the dialog's field
                // (which may have the keyboard focus), then Save pressed.
                auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
                auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
                QAbstractButton* save = nullptr;
                for (QAbstractButton* button : buttons ? buttons->buttons() : QList<QAbstractButton*>())
                    if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                        save = button;
                if (field && save) {
                    field->setFocus();
                    field->clear();
                    QTest::keyClicks(field, "out.txt");
                    save->click();
                }
                // A dialog still open once answered would wait for ever: the
                // test fails at once and closes it.
                if (dialog->isVisible()) {
                    *stillOpen = true;
                    dialog->reject();
                }
            },
            6000);
        WidgetPrompts prompts;
        const QString chosen = askingNothing
                                   ? prompts.saveFileNameAskingNothing("Save", folder.path(), "*.txt")
                                   : prompts.saveFileName("Save", folder.path(), "*.txt");
        QVERIFY2(shown->withoutYes.isEmpty(),
                 qPrintable("a box without a Yes button: " + shown->withoutYes.join("; ")));
        QVERIFY2(!*stillOpen, "the dialog stayed open after the name was typed and Save pressed");
        QCOMPARE(chosen, path);
        QCOMPARE(shown->answered, boxes);
    }
};

CORVANE_TEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"

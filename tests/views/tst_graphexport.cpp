/*
 * Checks the name given to the graph on show and the image saved of it. Names are tested as a
 * plain function of a filled-in record and through a real window, where a dialog may ask which
 * graph is meant. Window tests build a sensor and a shown window together and open a page by its
 * button; most then ask for the graph's name, save the graph into a temporary folder and read it
 * back. Handlers for dialogs and prompts are set before the call that raises them, since a modal
 * dialog keeps that call from returning.
 */
#include "CentralWidget.h"
#include "FileSizeLimit.h"
#include "FlowRateView.h"
#include "FluxDensityGraphSelectDialog.h"
#include "FluxDensityView.h"
#include "GraphImage.h"
#include "GraphNames.h"
#include "ModalDriver.h"
#include "Plot.h"
#include "PlotWidget.h"
#include "ScriptedPrompts.h"
#include "SensorFixture.h"
#include "SignalsView.h"
#include "TestMain.h"
#include "TitleBarNeeds.h"
#include "Visualize.h"
#include "WatchedPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>

#include <memory>

namespace
{
// Without CORVANE_SCREENSHOT_DIR the picture goes to the system's temporary folder; with it set to
// "shots", x.png becomes shots/x.png. The folder is not created here, so it has to exist for a
// save to work.
QString shotPath(const QString& name)
{
    return QDir(qEnvironmentVariable("CORVANE_SCREENSHOT_DIR", QDir::tempPath())).filePath(name);
}
} // namespace

// The shown graph's name and its export as an image: the name by page and
// sensor kind, the question of the flux density page, each image format at
// the central widget's size, the combined picture, and failures that leave
// no file and say so.
class TestGraphExport : public QObject
{
    Q_OBJECT

    Visualize visualize;

    // The window is given pointers to the sensor's settings and data, so the sensor is declared
    // first: members are destroyed in reverse order, and the window goes while what it was given
    // still stands.
    struct Shown {
        SensorFixture sensor;
        CentralWidget central;
        Shown(int kind, int positions, Visualize* visualize)
            : sensor(kind, positions, 2, 600), central(nullptr, visualize, nullptr, nullptr)
        {
            central.resize(900, 600);
            central.show();
            // Addresses are handed over here, so a test can change sensor.settings afterwards and
            // tell the window to update, as upstreamSignals does.
            central.setSettingsAndData(&sensor.settings, &sensor.data);
        }
        // Finds a page's button by its exact, case-sensitive text. A text that fits no button does
        // nothing and gives no error, so a caller that must be sure of the page compares the
        // graph's name afterwards.
        void press(const QString& text)
        {
            for (QPushButton* b : central.findChildren<QPushButton*>())
                if (b->text() == text)
                    b->click();
        }
    };

private slots:
    // One flag serves two sensor kinds: on page 1 `symmetric` picks Symmetric or Asymmetric for
    // kind 0, and Downstream or Upstream for kind 2.
    void names_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("subPage");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("symmetric");
        QTest::addColumn<int>("graphType");
        QTest::addColumn<QString>("name");
        QTest::addRow("empty") << 0 << 0 << 0 << true << 0 << "";
        QTest::addRow("HFD symmetric") << 1 << 0 << 0 << true << 0 << "Signals_Symmetric";
        QTest::addRow("HFD asymmetric") << 1 << 0 << 0 << false << 0 << "Signals_Asymmetric";
        QTest::addRow("HRM velocities") << 1 << 0 << 1 << true << 0 << "Signals";
        QTest::addRow("HRM downstream") << 1 << 0 << 2 << true << 0 << "Signals_Downstream";
        QTest::addRow("HRM upstream") << 1 << 0 << 2 << false << 0 << "Signals_Upstream";
        QTest::addRow("Dynagage signals") << 1 << 0 << 3 << true << 0 << "Signals";
        QTest::addRow("TDP signals") << 1 << 0 << 4 << true << 0 << "Signals";
        // The position label goes into the name without its spaces: "1.25 cm (inner)" gives
        // "1.25cm(inner)".
        QTest::addRow("K-values analysis") << 2 << 0 << 0 << true << 0 << "K-values_1.25cm(inner)";
        QTest::addRow("K-values evolution") << 2 << 1 << 0 << true << 0 << "K-valuesEvolution";
        QTest::addRow("calculations") << 3 << 0 << 3 << true << 0 << "Calculations";
        // Graph type 2 means the combined picture on subpage 0; on subpage 1 it has no effect on
        // the name.
        QTest::addRow("HFD 3D") << 4 << 1 << 0 << true << 2 << "FluxDensity_3D";
        QTest::addRow("HRM 3D") << 4 << 1 << 2 << true << 0 << "SapVelocity_3D";
        QTest::addRow("TDP time graph") << 4 << 0 << 4 << true << 0 << "FluxDensity_2D";
        QTest::addRow("HFD profile") << 4 << 0 << 0 << true << 1 << "FluxDensityProfile_2D";
        QTest::addRow("HFD combined") << 4 << 0 << 0 << true << 2 << "FluxDensityCombined_2D";
        QTest::addRow("HRM time graph") << 4 << 0 << 1 << true << 0 << "SapVelocity_2D";
        QTest::addRow("HRM profile") << 4 << 0 << 1 << true << 1 << "SapVelocityProfile_2D";
        QTest::addRow("HRM combined") << 4 << 0 << 2 << true << 2 << "SapVelocityCombined_2D";
        QTest::addRow("flow rate 2D") << 5 << 0 << 3 << true << 0 << "FlowRate_2D";
        QTest::addRow("flow rate 3D") << 5 << 1 << 0 << true << 0 << "FlowRate_3D";
        QTest::addRow("Visualise") << 6 << 0 << 0 << true << 0 << "Stem A";
    }
    void names()
    {
        QFETCH(int, page);
        QFETCH(int, subPage);
        QFETCH(int, kind);
        QFETCH(bool, symmetric);
        QFETCH(int, graphType);
        QFETCH(QString, name);
        GraphNames::Shown shown;
        shown.page = page;
        shown.subPage = subPage;
        shown.sensorKind = kind;
        shown.symmetric = symmetric;
        shown.positionLabel = "1.25 cm (inner)";
        shown.graphType = graphType;
        shown.tabText = "Stem A";
        QCOMPARE(GraphNames::name(shown), name);
    }

    // On the 2D flux density page of a sensor with several positions the
    // user picks the graph; the choice holds whether the dialog is accepted
    // or closed. One position: no question.
    void graphQuestion_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("positions");
        QTest::addColumn<int>("choice"); // radio button index; -1 closes with Escape
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("name");
        QTest::addRow("TDP, radial profile") << 4 << 3 << 1 << "Flux density graph"
                                             << "FluxDensityProfile_2D";
        QTest::addRow("HFD, combined") << 0 << 3 << 2 << "Flux density graph"
                                       << "FluxDensityCombined_2D";
        QTest::addRow("HRM, closed") << 1 << 3 << -1 << "Sap velocity graph"
                                     << "SapVelocity_2D";
        // -2 stands for no dialog at all: no handler is set, and `asked` has to stay false.
        QTest::addRow("one position") << 0 << 1 << -2 << ""
                                      << "FluxDensity_2D";
    }
    // Asking for the graph's name raises the dialog. The handler fills the locals by reference
    // while currentGraphName is still running, so they are ready for the checks after it.
    void graphQuestion()
    {
        QFETCH(int, kind);
        QFETCH(int, positions);
        QFETCH(int, choice);
        QFETCH(QString, firstText);
        QFETCH(QString, name);
        Shown shown(kind, positions, &visualize);
        shown.press(kind == 1 ? "Sap velocity" : "Flux density");
        bool asked = false;
        QString shownText, title;
        if (choice > -2)
            onModal<FluxDensityGraphSelectDialog>([&](FluxDensityGraphSelectDialog* dialog) {
                asked = true;
                title = dialog->windowTitle();
                // The order makes the index in this list the graph type that is stored: 0 for the
                // time graph, 1 for the radial profile, 2 for both combined.
                const QList<QRadioButton*> buttons{
                    dialog->findChild<QRadioButton*>("m_fluxDensityRadioButton"),
                    dialog->findChild<QRadioButton*>("m_profileRadioButton"),
                    dialog->findChild<QRadioButton*>("m_combinedRadioButton")};
                shownText = buttons.at(0)->text();
                // Escape has to leave the handler here, since index -1 would be outside the list.
                if (choice < 0) {
                    QTest::keyClick(dialog, Qt::Key_Escape);
                    return;
                }
                buttons.at(choice)->setChecked(true);
                dialog->accept();
            });
        QCOMPARE(shown.central.currentGraphName(), name);
        QCOMPARE(asked, choice > -2);
        if (asked) {
            QCOMPARE(title, "Select graph");
            QCOMPARE(shownText, firstText);
        }
        // qMax maps -1 and -2 to 0, so a closed dialog and an unasked question both leave the time
        // graph as the stored type, while 1 and 2 are stored as chosen.
        QCOMPARE(shown.central.fluxDensityExportGraphType, qMax(0, choice));
    }

    // Each format by its suffix, read back at the central widget's size.
    void formats_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("format");
        QTest::addRow("jpg") << "jpg" << QByteArray("jpeg");
        QTest::addRow("tiff") << "tiff" << QByteArray("tiff");
        QTest::addRow("bmp") << "bmp" << QByteArray("bmp");
    }
    void formats()
    {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, format);
        ScriptedPrompts prompts;
        Shown shown(0, 3, &visualize);
        shown.press("Flow rate");
        QCOMPARE(shown.central.currentGraphName(), "FlowRate_2D");
        QTemporaryDir dir;
        const QString path = dir.filePath("FlowRate_2D." + suffix);
        QVERIFY(shown.central.saveCurrentGraph(path));
        VERIFY_PROMPTS_DONE(prompts);
        QImageReader reader(path);
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.size(), shown.central.size());
        // Not a blank page: the graph was drawn.
        const QImage image = reader.read();
        // Either of two differences is enough, in case the centre happens to have the background's
        // colour. At 900 by 600 the centre pixel is (450, 300), and the second patch of 200 by 200
        // pixels ends at (500, 400), well inside the image.
        QVERIFY(image.pixel(image.width() / 2, image.height() / 2) != image.pixel(2, 2) ||
                image.copy(0, 0, 200, 200) != image.copy(300, 200, 200, 200));
    }

    // The image is what the page shows: the upstream graph of an HRM
    // sensor showing upstream temperatures.
    void upstreamSignals()
    {
        ScriptedPrompts prompts;
        Shown shown(2, 2, &visualize);
        shown.sensor.settings.symmetric = false;
        shown.central.updateSignalsGuiRequired();
        shown.press("Signals");
        QCOMPARE(shown.central.currentGraphName(), "Signals_Upstream");
        QTemporaryDir dir;
        // BMP keeps the pixels exactly; the lossy compression of JPEG would break the comparison
        // below.
        const QString path = dir.filePath("up.bmp");
        QVERIFY(shown.central.saveCurrentGraph(path));
        const QImage expected = GraphImage::render(shown.central.signalsView->signalsUpstreamPlotWidget->plot,
                                                   shown.central.width(), shown.central.height());
        // Comparing QImages also compares their pixel formats, so the file's image is brought to
        // RGB32 first. A file that failed to load gives a null image, which does not equal the
        // expected one.
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), expected);
    }

    // The combined picture: the time graph above the radial profile, each as
    // high as on screen, as wide as the central widget.
    void combined()
    {
        ScriptedPrompts prompts;
        Shown shown(0, 4, &visualize);
        shown.press("Flux density");
        // The choice stays in the window: saveCurrentGraph gets a path and nothing about the graph
        // type, so the name is asked, and the dialog answered, before the save.
        onModal<FluxDensityGraphSelectDialog>([](FluxDensityGraphSelectDialog* dialog) {
            dialog->findChild<QRadioButton*>("m_combinedRadioButton")->setChecked(true);
            dialog->accept();
        });
        QCOMPARE(shown.central.currentGraphName(), "FluxDensityCombined_2D");
        QwtPlot* time = shown.central.fluxDensityView->fluxDensityPlotWidget->plot;
        QwtPlot* profile = shown.central.fluxDensityView->radialProfilePlotWidget->plot;
        const int w = shown.central.width();
        // Plots without height would make the comparisons below hold for empty pictures, so both
        // must have been laid out first.
        QVERIFY(time->height() > 50 && profile->height() > 50);
        QTemporaryDir dir;
        const QString path = dir.filePath("combined.bmp");
        QVERIFY(shown.central.saveCurrentGraph(path));
        VERIFY_PROMPTS_DONE(prompts);
        const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
        // With a time graph 250 high and a profile 200 high, the picture has 450 rows, and the
        // profile begins at row 250 with no gap between them.
        QCOMPARE(image.size(), QSize(w, time->height() + profile->height()));
        QCOMPARE(image.copy(0, 0, w, time->height()), GraphImage::render(time, w, time->height()));
        QCOMPARE(image.copy(0, time->height(), w, profile->height()),
                 GraphImage::render(profile, w, profile->height()));
        // This copy is for a person to look at; whether it could be saved is not checked.
        image.save(shotPath("corvane-combined-export.png"));
    }

    // The dialog is as wide as a title bar needs to show its title whole,
    // for either quantity's texts.
    void selectDialogShowsItsTitle_data()
    {
        QTest::addColumn<bool>("fluxDensity");
        QTest::newRow("flux density") << true;
        QTest::newRow("sap velocity") << false;
    }
    void selectDialogShowsItsTitle()
    {
        QFETCH(bool, fluxDensity);
        FluxDensityGraphSelectDialog dialog(nullptr, fluxDensity);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QString("Select graph"));
        QVERIFY2(dialog.width() >= titleBarNeeds(&dialog),
                 qPrintable(QString("%1 px wide, the title bar needs %2")
                                .arg(dialog.width())
                                .arg(titleBarNeeds(&dialog))));
    }

    // A file that cannot be written, a format without a writer, a Visualise
    // tab without its graph, a place that is no regular file (a pipe would
    // hold the program until another program read it), a full disk:
    // false, "Cannot write file", and no file (an earlier file of the name
    // is left as it was).
    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("visualise");
        QTest::addColumn<QString>("what"); // what is at the path, or "full" for a full disk
        QTest::addColumn<QString>("reason");
        const QString notRegular =
            "Not a regular file (a folder, a device, a pipe or a socket holds no data).";
        // The folder "nowhere" is not made inside the temporary folder, so no file can be created
        // in it.
        QTest::addRow("missing folder") << "nowhere/graph.jpg" << false << ""
                                        << "";
        QTest::addRow("unknown format") << "graph.xyz" << false << ""
                                        << "";
        QTest::addRow("no suffix") << "graph" << false << ""
                                   << "";
        QTest::addRow("Visualise tab without graph") << "Ghost.jpg" << true << ""
                                                     << "";
        QTest::addRow("pipe") << "graph.bmp" << false << "pipe" << notRegular;
        QTest::addRow("folder") << "graph.bmp" << false << "folder" << notRegular;
        QTest::addRow("a full disk") << "graph.bmp" << false << "full"
                                     << "Cannot write file: \n\"%1\"\nFile too large";
    }
    void failures()
    {
        QFETCH(QString, name);
        QFETCH(bool, visualise);
        QFETCH(QString, what);
        QFETCH(QString, reason);
        ScriptedPrompts prompts;
        // The warning is announced before the save that shows it; pending() at 0 later proves that
        // it came.
        prompts.expect(Prompts::Kind::Warning, "Export current graph");
        Shown shown(0, 3, &visualize);
        if (visualise) {
            // The tab gets a name but no graph, so the window can name it while the save has
            // nothing to draw.
            shown.central.visualizeGraphAdded("Ghost");
            shown.central.setCurrentModule("visualize");
            QCOMPARE(shown.central.currentGraphName(), "Ghost");
        } else {
            shown.press("Flow rate");
        }
        QTemporaryDir dir;
        QString path = dir.filePath(name);
        const std::unique_ptr<WatchedPipe> pipe =
            what == "pipe" || what == "folder" ? makeNotRegular(what, &path) : nullptr;
        {
            // The limit has a scope of its own, so that it ends with the save and does not touch
            // the checks that follow. Other rows hold a null pointer and run without a limit.
            std::unique_ptr<FileSizeLimit> limit(what == "full" ? new FileSizeLimit(0) : nullptr);
            QVERIFY(!shown.central.saveCurrentGraph(path));
        }
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(prompts.pending(), 0);
        const QString text = prompts.records().last().text;
        QVERIFY2(text.startsWith("Cannot write file: \n\"" + path + "\"\n"), qPrintable(text));
        // An empty reason is contained in any text, so rows without one check just the beginning
        // above. For the full disk, arg() puts the path in place of %1.
        QVERIFY2(text.contains(reason.contains("%1") ? reason.arg(path) : reason), qPrintable(text));
        QVERIFY2(!pipe || !pipe->opened(), "the image waited for a reader");
        QCOMPARE(QFileInfo::exists(path), !what.isEmpty() && what != "full");
        QVERIFY(!QFileInfo(path).isFile());
        // QDir::Files lists neither folders nor pipes, so the list has to be empty in those rows
        // too, and a half-written file left under another name would show up.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }

    // A null image cannot be written, which makes the write fail without any help from the disk.
    // The null error pointer shows that a caller may leave out the message.
    void earlierFileKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("graph.bmp");
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        QVERIFY(!GraphImage::write(QImage(), path, nullptr));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    }
};

CORVANE_TEST_MAIN(TestGraphExport)
#include "tst_graphexport.moc"

// The forms are generated per target, so this test makes its own copies.
#include "ui_AboutDialog.h"
#include "ui_ManualDialog.h"

#include "AboutDialog.h"
#include "DesktopPlatform.h"
#include "HelpCommands.h"
#include "ManualDialog.h"
#include "NoOpenerPlatform.h"
#include "RecordingPlatform.h"
#include "TempHome.h"
#include "TestMain.h"
#include "TextFileViewer.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace
{

// Runs a script in the page and waits for its result.
QVariant evaluate(QWebEngineView* view, const QString& script)
{
    // The page answers asynchronously, so the callback stores its value here while the wait below
    // runs the event loop that delivers it.
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    // After ten seconds without an answer the result is an invalid QVariant, which reads as false,
    // 0 or an empty string, so a polling caller simply tries again.
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QVariant();
    return result;
}

} // namespace

// Tests the manual window against its real web page, then the change log, licence and about box.
// Most of the manual tests share one dialog, and Qt Test runs the slots in the order they are
// declared, so state carries over: the test of the opening state has to come before those that
// move through chapters or type searches. Page changes and search answers arrive through the event
// loop, which is why the checks on them poll instead of comparing at once.
class TestManualWeb : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;
    // Null until initTestCase() fills it; cleanupTestCase() deletes it.
    ManualDialog* m_manual = nullptr;

    // The part of the address after the '#', without the '#' itself; empty while the view is at
    // the plain manual address.
    QString fragment() const { return m_manual->m_webView->url().fragment(); }

    // setText() replaces the whole text in one step and emits textChanged, but not textEdited,
    // which is kept for input by the user.
    void type(const QString& text) { m_manual->m_searchLineEdit->setText(text); }

private slots:
    // If a check fails here, Qt Test runs none of the test functions, so they can rely on a loaded
    // page.
    void initTestCase()
    {
        m_manual = HelpCommands::showManual(nullptr, nullptr);
        // The spy can be attached after the window is made because loadFinished is delivered by
        // the event loop, which next runs in wait().
        QSignalSpy finished(m_manual->m_webView, &QWebEngineView::loadFinished);
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first().first().toBool(), true);
        QTRY_VERIFY_WITH_TIMEOUT(!evaluate(m_manual->m_webView, "document.title").toString().isEmpty(),
                                 10000);
    }

    void cleanupTestCase() { delete m_manual; }

    void viewerIsBuiltAsDescribed()
    {
        QCOMPARE(m_manual->windowTitle(), QString("Corvane Manual"));
        QVERIFY(!m_manual->isModal());
        QCOMPARE(m_manual->size(), QSize(850, 600));
        // The index counts from 0 and the label from 1, so the last of the 13 entries has index 12
        // and reads "13 Tools".
        QCOMPARE(m_manual->m_chapterComboBox->count(), 13);
        QCOMPARE(m_manual->m_chapterComboBox->itemText(12), QString("13 Tools"));
        // It opens on the top of the manual, not on the first chapter.
        QCOMPARE(m_manual->m_webView->url(), QUrl("qrc:/html/manual.html"));
        QCOMPARE(evaluate(m_manual->m_webView, "window.scrollY").toInt(), 0);
        // The page gets the room below the header.
        QVERIFY(m_manual->m_webView->height() > m_manual->height() - 80);
        // Nothing has been typed yet, so there is no text to clear and no match to step to.
        QVERIFY(!m_manual->m_searchClearToolButton->isEnabled());
        QVERIFY(!m_manual->m_searchPreviousToolButton->isEnabled());
        QVERIFY(!m_manual->m_searchNextToolButton->isEnabled());
        // The icons of the header are in the resources.
        for (const char* icon : {"back", "forward", "home", "search", "clear", "previous", "next"})
            QVERIFY2(QFile::exists(QString(":/icons/32x32/%1.png").arg(icon)), icon);
        const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            m_manual->grab().save(QDir(folder).filePath("manual.png"));
    }

    void manualHasEveryChapterAndPicture()
    {
        QWebEngineView* view = m_manual->m_webView;
        QCOMPARE(view->url().toString(QUrl::RemoveFragment), QString("qrc:/html/manual.html"));
        // "Contents" comes first and the chapters follow in the order of the combo box, so entry i
        // of the box belongs to anchor i + 1: entry 4 to SignalsModule, entry 12 to Tools.
        const QStringList anchors{
            "Contents",          "GettingStarted", "MainUserInterface", "FilesWindow",
            "SettingsWindow",    "SignalsModule",  "KValuesModule",     "SapFluxDensityModule",
            "SapVelocityModule", "DynagageModule", "SapFlowRateModule", "VisualiseModule",
            "GraphProperties",   "Tools"};
        for (const QString& anchor : anchors) {
            // An anchor may be an element's id or an old-style name. The double negation turns the
            // element, or the number of named ones, into a plain boolean that can be passed back.
            const QString script =
                QString("!!(document.getElementById('%1') || document.getElementsByName('%1').length)")
                    .arg(anchor);
            QVERIFY2(evaluate(view, script).toBool(), qPrintable(anchor));
        }
        // Every picture arrives from the resources (none is broken).
        const QString pictures = "Array.from(document.images).map(i => i.complete && i.naturalWidth > 0)"
                                 ".every(x => x) && document.images.length";
        // The script gives false, read as 0, while a picture is missing or still loading, and
        // otherwise the number of pictures. One broken picture therefore fails the check however
        // many others there are.
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(view, pictures).toInt() >= 5, 10000);
        // The table of contents lists every chapter.
        const QString unlisted = "Array.from(document.querySelectorAll('h2[id]')).map(h => h.id)"
                                 ".filter(id => id != 'Contents' && !document.querySelector('ol.toc "
                                 "a[href=\"#' + id + '\"]')).join(',')";
        // The script joins the ids of the unlisted chapters, so a failure names them. "Contents"
        // is left out because it is the heading of the table itself.
        QCOMPARE(evaluate(view, unlisted).toString(), QString());
        QVERIFY(evaluate(view, "document.querySelectorAll('ol.toc a').length").toInt() >= 16);
        // A real manual, not a stub.
        QVERIFY(evaluate(view, "document.body.innerText.length").toInt() > 20000);
    }

    void chaptersAndHistory()
    {
        QComboBox* chapters = m_manual->m_chapterComboBox;
        chapters->setCurrentIndex(12);
        QTRY_COMPARE(fragment(), QString("Tools"));
        chapters->setCurrentIndex(4);
        QTRY_COMPARE(fragment(), QString("SignalsModule"));
        // Choosing the chapter that is already current changes nothing.
        chapters->setCurrentIndex(4);
        // Compared without waiting, since setting the current index again emits no change signal.
        QCOMPARE(fragment(), QString("SignalsModule"));

        // This also proves that the repeated choice added no history entry: with a second
        // SignalsModule entry, one step back would not reach Tools.
        m_manual->m_backToolButton->click();
        QTRY_COMPARE(fragment(), QString("Tools"));
        m_manual->m_forwardToolButton->click();
        QTRY_COMPARE(fragment(), QString("SignalsModule"));

        // Home goes to the contents whatever the combo box shows.
        m_manual->m_homeToolButton->click();
        QTRY_COMPARE(fragment(), QString("Contents"));
        // Home moves only the page; the combo box keeps the chapter chosen last.
        QCOMPARE(chapters->currentIndex(), 4);

        // Back past the start of the history does nothing.
        QWebEngineHistory* history = m_manual->m_webView->history();
        // Each step is awaited before the next click, because going back is asynchronous. With the
        // entries manual, Tools, SignalsModule and Contents, the index runs 3, 2, 1, 0.
        while (history->currentItemIndex() > 0) {
            const int before = history->currentItemIndex();
            m_manual->m_backToolButton->click();
            QTRY_COMPARE(history->currentItemIndex(), before - 1);
        }
        // The history index can change before the view reports the new address, so both must agree
        // before the address is taken as the reference.
        QTRY_COMPARE(m_manual->m_webView->url(), history->currentItem().url());
        const QUrl first = m_manual->m_webView->url();
        m_manual->m_backToolButton->click();
        // No signal tells that nothing happened, so a fixed wait gives an unwanted step time to
        // show.
        QTest::qWait(200);
        QCOMPARE(m_manual->m_webView->url(), first);
    }

    void findReportsFoundAndNotFound()
    {
        // Attached before typing so that no search report is missed.
        QSignalSpy found(m_manual->m_webView->page(), &QWebEnginePage::findTextFinished);
        type("flux DENSITY"); // found without regard to case
        QVERIFY(m_manual->m_searchClearToolButton->isEnabled());
        // The clear button follows the text at once, but the step buttons have to wait for the
        // page to report a match.
        QTRY_VERIFY(m_manual->m_searchNextToolButton->isEnabled());
        QVERIFY(m_manual->m_searchPreviousToolButton->isEnabled());
        QTRY_VERIFY(!found.isEmpty());
        QVERIFY(found.last().first().value<QWebEngineFindTextResult>().numberOfMatches() > 1);

        m_manual->m_searchNextToolButton->click();
        m_manual->m_searchPreviousToolButton->click();
        QVERIFY(m_manual->m_searchNextToolButton->isEnabled());

        type("flux densityqqzx");
        QTRY_VERIFY(!m_manual->m_searchNextToolButton->isEnabled());
        QVERIFY(!m_manual->m_searchPreviousToolButton->isEnabled());
        // Clearing depends on there being text, not on a match.
        QVERIFY(m_manual->m_searchClearToolButton->isEnabled());

        // A word that is found switches the step buttons on again; after the failed search they
        // would already be off, and clearing would prove nothing.
        type("Dynagage");
        QTRY_VERIFY(m_manual->m_searchNextToolButton->isEnabled());
        m_manual->m_searchClearToolButton->click();
        QCOMPARE(m_manual->m_searchLineEdit->text(), QString());
        QVERIFY(!m_manual->m_searchClearToolButton->isEnabled());
        QTRY_VERIFY(!m_manual->m_searchNextToolButton->isEnabled());
        QVERIFY(!m_manual->m_searchPreviousToolButton->isEnabled());
    }

    // The view answers searches after the window may be gone.
    void closingWithAPendingSearch()
    {
        auto* manual = new ManualDialog;
        QSignalSpy finished(manual->m_webView, &QWebEngineView::loadFinished);
        QVERIFY(finished.wait(60000));
        manual->m_searchLineEdit->setText("sap");
        // Deleted before the event loop runs again, so the search is still unanswered. The wait
        // afterwards lets a late answer arrive, and the test passes if the program survives it.
        delete manual;
        QTest::qWait(100);
    }

    // The main window keeps one manual window and shows it again as it was.
    void showManualAgainKeepsTheWindow()
    {
        m_manual->hide();
        // Typed while the window is hidden; finding the text again below shows that the window was
        // not rebuilt.
        type("sapwood");
        QCOMPARE(HelpCommands::showManual(nullptr, m_manual), m_manual);
        QVERIFY(m_manual->isVisible());
        QCOMPARE(m_manual->m_searchLineEdit->text(), QString("sapwood"));
    }

    void changelogAndLicenseGoToTheTextViewer()
    {
        // The recording platform is shared by the tests and the list is compared as a whole, so
        // earlier entries have to go first.
        m_platform.shownFiles.clear();
        HelpCommands::showChangelog();
        HelpCommands::showLicense();
        const QString folder = Platform::instance()->resourceFolder();
        QCOMPARE(m_platform.shownFiles, QStringList({folder + "/Changelog.txt", folder + "/License.txt"}));
        QVERIFY(QFile::exists(m_platform.shownFiles.at(0)));
        QVERIFY(QFile::exists(m_platform.shownFiles.at(1)));
    }

    // Without a desktop opener the text shows in the program's own viewer.
    void changelogAndLicenseWithoutADesktopOpener()
    {
        NoOpenerPlatform platform;
        Platform::setInstance(&platform);
        HelpCommands::showChangelog();
        HelpCommands::showLicense();
        // Put back before the first check, because a failing check returns from the function and
        // the local platform would be gone while still installed.
        Platform::setInstance(&m_platform);
        QStringList titles;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* viewer = qobject_cast<TextFileViewer*>(widget)) {
                QVERIFY(viewer->isVisible());
                // The viewer's title is the bare file name, so it also leads back to the file
                // whose text is expected.
                QFile file(QDir(m_platform.resourceFolder()).filePath(viewer->windowTitle()));
                QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
                QCOMPARE(viewer->text(), QString::fromUtf8(file.readAll()));
                QVERIFY(viewer->text().size() > 100);
                titles.append(viewer->windowTitle());
                viewer->close(); // deletes it
            }
        }
        // The order of the top-level widgets is not defined, hence the sorting. The comparison
        // also catches a viewer that never opened, which the loop would pass over.
        titles.sort();
        QCOMPARE(titles, QStringList({"Changelog.txt", "License.txt"}));
        QVERIFY(!TextFileViewer::showFile(m_platform.resourceFolder() + "/missing.txt"));
    }

    // The viewer shows only the program's own manual: an address outside it
    // goes to the desktop's browser and the page stays.
    void outsideLinksGoToTheBrowser()
    {
        QWebEngineView* view = m_manual->m_webView;
        const QUrl before = view->url();
        m_platform.openedUrls.clear();
        evaluate(view, "var a = document.createElement('a'); a.href = 'https://example.org/sap'; "
                       "document.body.appendChild(a); a.click(); true");
        // The click is handled after the script has returned, so the recorded address is polled
        // for.
        QTRY_COMPARE(m_platform.openedUrls, QList<QUrl>{QUrl("https://example.org/sap")});
        QTest::qWait(200);
        QCOMPARE(view->url(), before);
        // A page never opens an address by itself.
        evaluate(view, "window.location.href = 'https://example.org/other'; true");
        QTest::qWait(500);
        // Still the one address from the click above; the script's own attempt added none.
        QCOMPARE(m_platform.openedUrls.size(), 1);
        QCOMPARE(view->url(), before);
    }

    // The change log and licence lie in the bundle's "Resources" folder, or
    // beside the program when it runs outside a bundle.
    void resourceFolderOfTheBundle_data()
    {
        QTest::addColumn<QString>("applicationFolder");
        QTest::addColumn<QString>("resources");
        QTest::newRow("bundle") << "/Applications/Corvane.app/Contents/MacOS"
                                << "/Applications/Corvane.app/Contents/Resources";
        QTest::newRow("no bundle") << "/usr/local/bin"
                                   << "/usr/local/bin";
        // Only the last "MacOS" folder is replaced, so a volume of the same name stays in the
        // path.
        QTest::newRow("last MacOS counts") << "/Volumes/MacOS/Corvane.app/Contents/MacOS"
                                           << "/Volumes/MacOS/Corvane.app/Contents/Resources";
        // Whatever follows the "MacOS" folder is dropped along with it.
        QTest::newRow("inside the bundle folder") << "/x/MacOS/bin"
                                                  << "/x/Resources";
        // The match is case-sensitive, so this path comes back unchanged.
        QTest::newRow("other case") << "/opt/macos/corvane"
                                    << "/opt/macos/corvane";
    }
    void resourceFolderOfTheBundle()
    {
        QFETCH(QString, applicationFolder);
        QFETCH(QString, resources);
        QCOMPARE(DesktopPlatform::bundleResourceFolder(applicationFolder), resources);
    }

    void changelogBesideTheProgramOutsideABundle()
    {
        const QByteArray overridden = qgetenv("CORVANE_RESOURCE_DIR");
        // The variable would override the folder, so it is removed for this one call and set again
        // before the check, which may return early.
        qunsetenv("CORVANE_RESOURCE_DIR");
        const QString changelog = HelpCommands::changelogPath();
        qputenv("CORVANE_RESOURCE_DIR", overridden);
        QCOMPARE(changelog, QCoreApplication::applicationDirPath() + "/Changelog.txt");
    }

    void aboutBoxHasItsFixedSize()
    {
        AboutDialog about;
        QCOMPARE(about.windowTitle(), QString("About Corvane"));
        QCOMPARE(about.minimumSize(), QSize(364, 314));
        QCOMPARE(about.maximumSize(), QSize(364, 314));
        QVERIFY(QFile::exists(":/images/aboutdialog.png"));
        QCOMPARE(QImage(":/images/aboutdialog.png").size(), QSize(364, 314));
        // exec() blocks in its own event loop, so the closing click is queued beforehand and runs
        // once the box is open. The Close button rejects the dialog, which gives the result
        // compared below.
        QTimer::singleShot(0, &about, [&about] {
            const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
            if (!folder.isEmpty())
                about.grab().save(QDir(folder).filePath("about.png"));
            about.buttonBox->button(QDialogButtonBox::Close)->click();
        });
        QCOMPARE(about.exec(), int(QDialog::Rejected));
    }
};

CORVANE_WEB_TEST_MAIN(TestManualWeb)

#include "tst_manual_web.moc"

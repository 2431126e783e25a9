/*
 * Drives the Files dock window and its tree through QtTest and compares what they show and signal
 * with spelled-out expectations. A test typically builds a window on the shared Files::instance(),
 * adds entries with addFile, calls updateGui to fill the tree, then acts on items located with
 * find or flattened with dump. Expected labels hold unit placeholders, which withUnits fills from
 * the shared Preferences. Slots ending in _data supply rows to the test of the same name. As the
 * file list is shared by the whole run, cleanup empties it after each test and each row; a setting
 * changed in Preferences has to be put back by the test itself.
 */
#include "FilesDockWidget.h"
#include "FilesFixture.h"
#include "FilesTreeWidget.h"
#include "Preferences.h"
#include "ScriptedPrompts.h"
#include "Sensor.h"
#include "SeriesPath.h"
#include "TestMain.h"

#include <QDropEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

using namespace FilesFixture;

namespace
{
// The group labels with the units the preferences show.
QString withUnits(QString text)
{
    // The text is taken by value, so the chained replacements change a private copy and the
    // caller's template stays reusable. Units are read at the moment of the call: a label built
    // before a change of preferences keeps the old unit. Text without a placeholder, such as
    // "dTmax (mV)", comes back as it was.
    const Preferences* p = Preferences::instance();
    return text.replace("{T}", QString(QChar(0x00b0)) + "C")
        .replace("{V}", p->velocityUnit())
        .replace("{F}", p->fluxDensityUnit())
        .replace("{R}", p->flowRateUnit())
        .replace("{W}", p->volumeUnit());
}

// These lines end the expected tree of kinds 0, 1, 2 and 4; Dynagage spells out its own because it
// has no lines per depth. The list is built before main runs, so it holds placeholders and leaves
// the reading of preferences to withUnits. The indent is two spaces per tree level: a group sits
// at four, below the file and the sensor.
const QStringList FlowGroups{"    Sap flow rate ({R})",
                             "      0.5 cm (outer)",
                             "      1.5 cm (inner)",
                             "      Total",
                             "      Flow+",
                             "      Total+",
                             "    Sap flow volume ({W})",
                             "      Cumulated",
                             "      Cumulated+",
                             "      Daily",
                             "      Daily+"};
} // namespace

// The Files window's tree: its labels, item paths and drag text, the
// selection and its signals, and files dropped from a file manager.
class TestFilesTree : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, also after a failed one. The
    // windows are locals of the tests, so they are already destroyed when the shared file list is
    // emptied. Without it files would pile up, and checks such as the empty tree in fileItems
    // would depend on the order of the tests.
    void cleanup() { clearFiles(); }

    // One data file of each kind, spelled out.
    void treeOfEachKind_data()
    {
        // The number goes unchanged into addFile as the sensor's kind. The lines are stored as
        // templates, and the test fills in the units.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected");
        // The label of a file stops at the first dot of its name, so site.2019.csv gives "site"
        // and not "site.2019"; the full path follows the bar. The sensor S comes below it, one
        // level in.
        const QStringList head{"site | /data/site.2019.csv", "  S"};
        // The temperature difference has a level more than the other groups: Symmetric and
        // Asymmetric each repeat the two depths, which therefore sit at eight spaces instead of
        // six. Mean belongs to the flux density alone.
        QTest::newRow("HFD") << 0
                             << head +
                                    QStringList{"    Temperature difference ({T})",
                                                "      Symmetric",
                                                "        0.5 cm (outer)",
                                                "        1.5 cm (inner)",
                                                "      Asymmetric",
                                                "        0.5 cm (outer)",
                                                "        1.5 cm (inner)",
                                                "    K-values ({T})",
                                                "      0.5 cm (outer)",
                                                "      1.5 cm (inner)",
                                                "    Sap flux density ({F})",
                                                "      0.5 cm (outer)",
                                                "      1.5 cm (inner)",
                                                "      Mean"} +
                                    FlowGroups;
        // Kinds 1 and 2 both end in a sap velocity group with a Mean. They differ in what comes
        // before it: one list of heat pulse velocities here, temperatures split into Downstream
        // and Upstream for kind 2.
        QTest::newRow("HRM velocities") << 1
                                        << head +
                                               QStringList{"    Heat pulse velocity ({V})",
                                                           "      0.5 cm (outer)",
                                                           "      1.5 cm (inner)",
                                                           "    Sap velocity ({V})",
                                                           "      0.5 cm (outer)",
                                                           "      1.5 cm (inner)",
                                                           "      Mean"} +
                                               FlowGroups;
        QTest::newRow("HRM raw temperatures") << 2
                                              << head +
                                                     QStringList{"    Temperatures ({T})",
                                                                 "      Downstream",
                                                                 "        0.5 cm (outer)",
                                                                 "        1.5 cm (inner)",
                                                                 "      Upstream",
                                                                 "        0.5 cm (outer)",
                                                                 "        1.5 cm (inner)",
                                                                 "    Sap velocity ({V})",
                                                                 "      0.5 cm (outer)",
                                                                 "      1.5 cm (inner)",
                                                                 "      Mean"} +
                                                     FlowGroups;
        // The signals and calculations carry fixed units in their labels, so only the flow rate
        // and flow volume lines change with the preferences. The flow rate group has Total, Flow+
        // and Total+ but no line per depth.
        QTest::newRow("Dynagage") << 3
                                  << head + QStringList{"    Signals",
                                                        "      Ah (mV)",
                                                        "      Bh (mV)",
                                                        "      Ch (mV)",
                                                        "      Vin (V)",
                                                        "    Calculations",
                                                        "      Pin (W)",
                                                        "      Qv (W)",
                                                        "      Ksh (W.mV^-1)",
                                                        "      Ksh in use (W.mV^-1)",
                                                        "      Qr (W)",
                                                        "      Qf (W)",
                                                        "      dT (K)",
                                                        "      Errors",
                                                        "    Sap flow rate ({R})",
                                                        "      Total",
                                                        "      Flow+",
                                                        "      Total+",
                                                        "    Sap flow volume ({W})",
                                                        "      Cumulated",
                                                        "      Cumulated+",
                                                        "      Daily",
                                                        "      Daily+"};
        // The millivolt labels are fixed text; the flux density line and the flow groups follow
        // the preferences. Both millivolt groups repeat the depths, so a depth label identifies a
        // series only together with its group.
        QTest::newRow("TDP") << 4
                             << head +
                                    QStringList{"    Temperature differences (mV)",
                                                "      0.5 cm (outer)",
                                                "      1.5 cm (inner)",
                                                "    dTmax (mV)",
                                                "      0.5 cm (outer)",
                                                "      1.5 cm (inner)",
                                                "    Sap flux density ({F})",
                                                "      0.5 cm (outer)",
                                                "      1.5 cm (inner)",
                                                "      Mean"} +
                                    FlowGroups;
        // A kind outside 0 to 4 still gets its sensor line, but no groups below it. Expecting
        // exactly the head, without FlowGroups, checks that the flow lines are not added
        // regardless of kind.
        QTest::newRow("unknown kind") << 7 << head;
    }

    // Compares the whole flattened tree, so a missing, extra or misplaced line fails the row as
    // surely as a wrong label does.
    void treeOfEachKind()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/site.2019.csv", {{"S", kind}});
        window.updateGui();
        // The loop variable is a reference, so the fetched list itself is rewritten before the
        // comparison. The data rows were built before this test body ran; filling units here uses
        // the preferences in force when the tree is built.
        for (QString& line : expected)
            line = withUnits(line);
        QCOMPARE(dump(window.m_treeWidget), expected);
        // The data file is expanded, nothing below it.
        QVERIFY(window.m_treeWidget->topLevelItem(0)->isExpanded());
        // Child 0 of the file is the sensor S. It starts collapsed, and keysSelect relies on that
        // to know which item is the last one shown.
        QVERIFY(!window.m_treeWidget->topLevelItem(0)->child(0)->isExpanded());
    }

    // Extra logger columns, another logger's columns and other channels.
    void otherContent()
    {
        // Covers lines that do not come from a sap-flow sensor's own groups: additional logger
        // columns, a sensor known only by name, the columns of a text file, and the channels of a
        // loaded generic file.
        FilesDockWidget window(nullptr, Files::instance());
        File* sensor = addFile("/data/a.csv", {{"S", 1}}, 1);
        sensor->sensorDataList.first()->additionalDataNames = QStringList{"Battery", "Solar"};
        sensor->nonSapFlowSensorNames << "Lost"; // no sensor object: no channels
        File* text = addFile("/data/b.txt", {}, 0, DataFileKind::NonQelt);
        // The titles of a text file become direct children of the file line, with no sensor level
        // between them. They therefore stand at two spaces, where a sensor name would stand.
        text->columnTitles = QStringList{"Date", "Temp"};
        window.updateGui();
        const QStringList lines = dump(window.m_treeWidget);
        // The groups before this label are covered by treeOfEachKind, so the comparison starts at
        // the label. It runs to the end of the dump, which also proves that "Lost" has no children
        // and that b follows it directly.
        QCOMPARE(lines.mid(lines.indexOf("    Additional data from file")),
                 (QStringList{"    Additional data from file", "      Battery", "      Solar", "  Lost",
                              "b | /data/b.txt", "  Date", "  Temp"}));

        ScriptedPrompts prompts;
        // This file is read from disk by load, unlike the entries made with addFile, so its
        // sensors and channels come from the file's content. The window has to be updated again
        // afterwards for them to appear in the tree.
        File* generic = Files::instance()->add(testDataPath("files_generic.csv"));
        QVERIFY(generic->load());
        window.updateGui();
        QTreeWidgetItem* battery = find(window.m_treeWidget, {"files_generic", "Battery"});
        QVERIFY(battery);
        // The child count is checked first because child(0) of an item without children is null,
        // and the next comparison reads its text.
        QVERIFY(battery->childCount() > 0);
        QCOMPARE(battery->child(0)->text(0), generic->nonSapFlowSensor("Battery")->channelNames().first());
    }

    // Changes one unit in the shared preferences and checks three things: the label follows, no
    // save is asked for, and the current item is the first sensor.
    void unitsFollowThePreferences()
    {
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/a.csv", {{"S", 0}});
        window.updateGui();
        Preferences* preferences = Preferences::instance();
        const QString before = preferences->currentFluxDensityUnit;
        // Checked before anything is changed: a failing QVERIFY returns from the function at once,
        // and here that leaves the preferences as they were.
        QVERIFY(preferences->fluxDensityUnits.contains("cm^3.cm^-2.h^-1"));
        preferences->currentFluxDensityUnit = "cm^3.cm^-2.h^-1";
        QSignalSpy saved(&window, &FilesDockWidget::saveRequired);
        window.preferencesUnitsChanged();
        // The old unit is put back before the checks, not at the end. A failed check leaves the
        // function early, and the changed unit would then leak into the tests that run after this
        // one.
        preferences->currentFluxDensityUnit = before;
        // The unit is stored in plain form and shown typeset: a dot becomes a blank, ^3 becomes a
        // raised 3, and ^-2 becomes an overline followed by a raised 2. So cm^3.cm^-2.h^-1 is
        // looked up as cm³ cm‾² h‾¹.
        QVERIFY(
            find(window.m_treeWidget,
                 {"a", "S", QString::fromUtf8("Sap flux density (cm\u00b3 cm\u203e\u00b2 h\u203e\u00b9)")}));
        QCOMPARE(saved.size(), 0);
        QCOMPARE(window.m_treeWidget->currentItem(), find(window.m_treeWidget, {"a", "S"}));
    }

    // Starts from an empty project, where only Add is available, and goes on to file lines: equal
    // names, the tooltip, and the item that is current after an update.
    void fileItems()
    {
        FilesDockWidget window(nullptr, Files::instance());
        QVERIFY(!window.m_treeWidget->currentItem());
        QVERIFY(window.m_addPushButton->isEnabled());
        QVERIFY(!window.m_removePushButton->isEnabled());
        QVERIFY(!window.m_settingsPushButton->isEnabled());
        // Updating with no files has to leave the tree empty and without a current item, so code
        // that reads the current item must allow for null.
        window.updateGui();
        QCOMPARE(window.m_treeWidget->topLevelItemCount(), 0);
        QVERIFY(!window.m_treeWidget->currentItem());

        File* first = addFile("/one/data.csv", {});
        // Both files are called data.csv, so both lines read "data". Only the path tells them
        // apart, which is why these tests identify a file by path wherever a path is accepted.
        addFile("/two/data.csv", {{"S", 4}});
        first->fileKind = DataFileKind::NonQelt;
        // Both times fall on 1 June 2020, so first and last day are equal and the tooltip repeats
        // the day on both sides of the dash instead of showing it once.
        first->dateTimes = {QDateTime(QDate(2020, 6, 1), QTime(10, 0)),
                            QDateTime(QDate(2020, 6, 1), QTime(11, 0))};
        window.updateGui();
        // Only file lines carry the bar in the dump, so the filter drops the sensor and group
        // lines of the second file.
        QCOMPARE(dump(window.m_treeWidget).filter(" | "),
                 (QStringList{"data | /one/data.csv", "data | /two/data.csv"}));
        // Path, then the first and last day in the short date format.
        const QString day = QLocale::system().toString(QDate(2020, 6, 1), QLocale::ShortFormat);
        // The path takes the first line of the tooltip and the days the second. Other tests here
        // read the path back with section('\n', 0, 0), so the path has to stay first and alone on
        // its line.
        QCOMPARE(window.m_treeWidget->topLevelItem(0)->toolTip(0), "/one/data.csv\n" + day + "-" + day);
        // A first file without children is itself the current item.
        QCOMPARE(window.m_treeWidget->currentItem(), window.m_treeWidget->topLevelItem(0));
    }

    // Positions relabelled in place keep expansion and selection.
    void relabelPositions()
    {
        FilesDockWidget window(nullptr, Files::instance());
        // The settings and data lists follow the order given here: index 0 is H, 1 is D and 2 is
        // T. The indices used below depend on it.
        File* file = addFile("/data/a.csv", {{"H", 0}, {"D", 3}, {"T", 4}});
        window.updateGui();
        QTreeWidgetItem* group = find(window.m_treeWidget, {"a", "H", withUnits("K-values ({T})")});
        group->setExpanded(true);
        // Expansion and selection are set by hand before the relabel, because a rebuild would be
        // the likely way to lose them.
        group->child(1)->setSelected(true);
        QSignalSpy saved(&window, &FilesDockWidget::saveRequired);
        // The outer depth stays at 0.5 cm and the inner one becomes 0.5 + 2 = 2.5 cm. For T the
        // first depth moves instead: it becomes 1 cm, and the inner one, 1 cm further in, reads 2
        // cm.
        file->sensorSettingsList.at(0)->thermocoupleDistance = 2;
        file->sensorSettingsList.at(2)->tdpFirstThermocoupleDepth = 1;
        window.updatePositionItems();
        // Comparing pointers proves more than comparing labels: the very same item is still in the
        // tree, so it was relabelled and not replaced.
        QCOMPARE(find(window.m_treeWidget, {"a", "H", withUnits("K-values ({T})")}), group);
        QVERIFY(group->isExpanded());
        QVERIFY(group->child(1)->isSelected());
        QCOMPARE(group->child(0)->text(0), QString("0.5 cm (outer)"));
        QCOMPARE(group->child(1)->text(0), QString("2.5 cm (inner)"));
        // The depth is also changed one level deeper, inside a sub-group, and in the TDP sensor of
        // the same file. One call covers all the sensors.
        QVERIFY(find(window.m_treeWidget,
                     {"a", "H", withUnits("Temperature difference ({T})"), "Asymmetric", "2.5 cm (inner)"}));
        QVERIFY(find(window.m_treeWidget, {"a", "T", "dTmax (mV)", "2 cm (inner)"}));
        QCOMPARE(saved.size(), 0);
        // More positions than the tree has items for: the tree is rebuilt, never overrun.
        file->sensorDataList.at(0)->numPositions = 3;
        // From here on the group is looked up again after each call. The pointer held above must
        // not be used any more, as a rebuild replaces the items.
        window.updatePositionItems();
        QCOMPARE(find(window.m_treeWidget, {"a", "H", withUnits("K-values ({T})")})->childCount(), 3);
        file->sensorDataList.at(0)->numPositions = 1;
        window.updatePositionItems();
        // Fewer positions than items matters as much as more: a plain relabel would leave surplus
        // lines for depths the sensor no longer has.
        QCOMPARE(find(window.m_treeWidget, {"a", "H", withUnits("K-values ({T})")})->childCount(), 1);
    }

    // Up and Down move file items without a rebuild; a later relabel of the
    // positions still gives every file's items its own sensor's labels, so
    // every leaf path names a series of its own sensor.
    void relabelAfterMoves_data()
    {
        // A move is a file's letter, a colon and a direction, carried out from left to right on
        // the starting order a, b, c.
        QTest::addColumn<QStringList>("moves");
        QTest::newRow("up") << QStringList{"b:up"};
        QTest::newRow("down") << QStringList{"a:down"};
        QTest::newRow("up and back") << QStringList{"b:up", "b:down"};
        // Traced through: c:up gives a, c, b; c:up again gives c, a, b; a:down gives c, b, a; b:up
        // gives b, c, a. No file ends where it began, so a relabel that went by the starting order
        // would mix up all three.
        QTest::newRow("round") << QStringList{"c:up", "c:up", "a:down", "b:up"};
    }

    // The three sensors differ in kind, and b also differs in its third argument and first depth.
    // Labels given to the wrong file would therefore name series that file's sensor does not have.
    void relabelAfterMoves()
    {
        QFETCH(QStringList, moves);
        FilesDockWidget window(nullptr, Files::instance());
        File* hfd = addFile("/data/a.csv", {{"H", 0}});
        File* tdp = addFile("/data/b.csv", {{"T", 4}}, 3);
        addFile("/data/c.csv", {{"R", 2}});
        tdp->sensorSettingsList.first()->tdpFirstThermocoupleDepth = 2;
        window.updateGui();
        for (const QString& move : moves) {
            // The buttons act on the selected file, so the file is selected before each move.
            // Selecting by path works wherever earlier moves have put the item.
            window.selectItem({"/data/" + move.section(':', 0, 0) + ".csv"});
            // The slots are called by name through the meta-object system, which runs them
            // directly without showing the window or clicking a button.
            QMetaObject::invokeMethod(&window,
                                      move.endsWith("up") ? "upPushButtonClicked" : "downPushButtonClicked");
        }
        // Any edit of positions relabels them all.
        hfd->sensorSettingsList.first()->thermocoupleDistance = 2;
        // The edit comes after the moves on purpose: only then does the relabel run on a tree
        // whose items have already changed places.
        window.updatePositionItems();
        for (int f = 0; f < window.m_treeWidget->topLevelItemCount(); ++f) {
            QTreeWidgetItem* fileItem = window.m_treeWidget->topLevelItem(f);
            QTreeWidgetItem* sensorItem = fileItem->child(0);
            // The file is found by the path in the item's tooltip, not by the row number. That
            // ties the check to what the item itself stands for, whatever order the moves have
            // left.
            File* file = Files::instance()->file(fileItem->toolTip(0).section('\n', 0, 0));
            const QString name = sensorItem->text(0);
            const QVector<SeriesGroup> groups =
                SeriesPath::groups(file->sensorSettings(name), file->sensorData(name));
            for (const QString& path : window.m_treeWidget->itemPaths(sensorItem)) {
                // An item path runs from the leaf up to the file, and selectionFromItem turns it
                // round: file, sensor, group, an optional sub-group, series. Four entries mean no
                // sub-group, five mean one, as with 0.5 cm (outer) below Symmetric.
                const QStringList selection = SeriesPath::selectionFromItem(path);
                const bool sub = selection.size() == 5;
                int source = 0, row = 0;
                // The lookup gets an empty sub-group name for a four-part selection. The source
                // and row it writes are not compared; what counts is that it finds the series, and
                // the message names the path that failed.
                QVERIFY2(SeriesPath::match(groups, selection.at(2), sub ? selection.at(3) : QString(),
                                           selection.last(), &source, &row),
                         qPrintable(path));
            }
        }
    }

    // Every leaf of a sap-flow sensor names a series the lookup finds.
    void everyLeafResolves()
    {
        FilesDockWidget window(nullptr, Files::instance());
        // One sensor of each known kind, 0 to 4, in a single file. Together they cover the groups
        // with sub-groups and those without.
        File* file = addFile("/data/a.csv", {{"H", 0}, {"V", 1}, {"R", 2}, {"D", 3}, {"T", 4}}, 3);
        window.updateGui();
        QTreeWidgetItem* fileItem = window.m_treeWidget->topLevelItem(0);
        for (int s = 0; s < fileItem->childCount(); ++s) {
            const QString name = fileItem->child(s)->text(0);
            const QVector<SeriesGroup> groups =
                SeriesPath::groups(file->sensorSettings(name), file->sensorData(name));
            const QStringList paths = window.m_treeWidget->itemPaths(fileItem->child(s));
            // Guards the loop below, which would pass without checking anything if a sensor gave
            // no paths.
            QVERIFY(paths.size() > 10);
            for (const QString& path : paths) {
                const QStringList selection = SeriesPath::selectionFromItem(path);
                QCOMPARE(selection.first(), QString("/data/a.csv"));
                const bool sub = selection.size() == 5;
                int source = 0, row = 0;
                QVERIFY2(SeriesPath::match(groups, selection.at(2), sub ? selection.at(3) : QString(),
                                           selection.last(), &source, &row),
                         qPrintable(path));
            }
        }
    }

    void itemPathsAndDragText()
    {
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/a.csv", {{"H", 0}});
        // With 0 as the third argument the Symmetric group is expected to have no depth lines,
        // which provides the empty sub-group tested further down.
        addFile("/data/e.csv", {{"E", 0}}, 0);
        window.updateGui();
        FilesTreeWidget* tree = window.m_treeWidget;
        const QString k = withUnits("K-values ({T})");
        QTreeWidgetItem* leaf = find(tree, {"a", "H", k, "1.5 cm (inner)"});
        // The path starts with the clicked item and ends with the file, joined by @. The file
        // contributes its full path rather than its label, so a file line alone gives just
        // "/data/a.csv", and a null item gives an empty text.
        QCOMPARE(window.itemPath(leaf), "1.5 cm (inner)@" + k + "@H@/data/a.csv");
        QCOMPARE(window.itemPath(find(tree, {"a"})), QString("/data/a.csv"));
        QCOMPARE(window.itemPath(nullptr), QString());

        QTreeWidgetItem* sensor = find(tree, {"a", "H"});
        const QStringList paths = tree->itemPaths(sensor);
        const QString t = withUnits("Temperature difference ({T})");
        QCOMPARE(paths.mid(0, 6), (QStringList{"0.5 cm (outer)@Symmetric@" + t + "@H@/data/a.csv",
                                               "1.5 cm (inner)@Symmetric@" + t + "@H@/data/a.csv",
                                               "0.5 cm (outer)@Asymmetric@" + t + "@H@/data/a.csv",
                                               "1.5 cm (inner)@Asymmetric@" + t + "@H@/data/a.csv",
                                               "0.5 cm (outer)@" + k + "@H@/data/a.csv",
                                               "1.5 cm (inner)@" + k + "@H@/data/a.csv"}));
        // Six paths are spelled out above: two depths in each of the two sub-groups and two
        // K-values. Then come 3 for flux density, 5 for flow rate and 4 for flow volume, 18 in
        // all. Group lines themselves are not counted.
        QCOMPARE(paths.size(), 6 + 3 + 5 + 4);
        QCOMPARE(paths.last(), withUnits("Daily+@Sap flow volume ({W})@H@/data/a.csv"));
        // An empty sub-group stands for itself.
        QTreeWidgetItem* empty = find(tree, {"e", "E", t, "Symmetric"});
        QCOMPARE(tree->itemPaths(empty), QStringList{"Symmetric@" + t + "@E@/data/e.csv"});

        // The drag text: leaves of each selected item, joined by line feeds;
        // a sensor under a selected file comes twice.
        find(tree, {"a"})->setSelected(true);
        sensor->setSelected(true);
        const QString text = tree->dragText();
        // A trailing line feed would add an empty entry on splitting, which a receiver could take
        // for a path.
        QVERIFY(!text.endsWith('\n'));
        // H is the only sensor of the file, so the file and the sensor each expand to the same 18
        // paths and the text has 36 lines. Duplicates are kept, and the file's part comes first.
        QCOMPARE(text.split('\n'), paths + paths);
    }

    // The manual names the buttons that act on a data file's own line and
    // are greyed on a sensor line and the lines below it: they are so.
    void fileButtonsAsTheManualSays()
    {
        QFile manual(":/html/manual.html");
        QVERIFY(manual.open(QIODevice::ReadOnly));
        // Collapsing runs of white space lets the sentence match however the HTML wraps its lines.
        // The pattern below therefore needs only single blanks.
        const QString html = QString::fromUtf8(manual.readAll()).simplified();
        const QRegularExpressionMatch said =
            QRegularExpression("<p>([A-Za-z, ]+) act on a data file: they work when the file's own line is "
                               "highlighted\\. On a sensor line, or on a group or series line below it, they "
                               "are greyed")
                .match(html);
        QVERIFY2(said.hasMatch(), "The manual says nothing of the file buttons on a sensor line");
        // The captured names are cut at commas and at the word "and", then sorted, so the manual
        // may list the buttons in another order without failing the test.
        QStringList named = said.captured(1).split(QRegularExpression(",\\s*|\\s+and\\s+"));
        named.sort();
        QCOMPARE(named, (QStringList{"Data file", "Down", "Remove", "Rename", "Settings", "Up"}));

        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/a.csv", {{"H", 0}});
        // The second file is a text file because Settings is enabled only for those; with a.csv
        // highlighted it would stay grey and the last loop would fail.
        addFile("/data/b.TXT", {}, 0, DataFileKind::NonQelt);
        window.updateGui();
        // The same six buttons the manual has to name. A button that joins or leaves the group has
        // to change here, in the list of names above and in the manual.
        const QList<QPushButton*> buttons{window.m_removePushButton,   window.m_renamePushButton,
                                          window.m_dataFilePushButton, window.m_settingsPushButton,
                                          window.m_upPushButton,       window.m_downPushButton};
        // One sensor line and one group line below it stand for the two cases the manual's
        // sentence describes.
        for (const QStringList& line : {QStringList{"/data/a.csv", "H"},
                                        QStringList{"/data/a.csv", "H", withUnits("K-values ({T})")}}) {
            window.selectItem(line);
            for (QPushButton* button : buttons)
                QVERIFY2(!button->isEnabled(), qPrintable(line.join('/') + ": " + button->toolTip()));
        }
        window.selectItem({"/data/b.TXT"});
        for (QPushButton* button : buttons)
            QVERIFY2(button->isEnabled(), qPrintable(button->toolTip()));
    }

    // A click: the selection path, then the modified mark, every time.
    void clickSignals()
    {
        // Works with real mouse events and records the window's signals in one list, so both their
        // order and their absence can be checked.
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/a.csv", {{"H", 0}});
        addFile("/data/b.TXT", {}, 0, DataFileKind::NonQelt);
        window.updateGui();
        window.show();
        // Clicks are aimed at item rectangles, which are dependable only once the window has been
        // shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Copied into the callbacks: the window may still report as it goes.
        const auto order = std::make_shared<QStringList>();
        connect(&window, &FilesDockWidget::singleItemSelected,
                [order](QStringList path) { *order << "single:" + path.join('|'); });
        connect(&window, &FilesDockWidget::noItemSelected, [order] { *order << "none"; });
        connect(&window, &FilesDockWidget::multipleItemsSelected, [order] { *order << "multiple"; });
        // Recorded to prove its absence: the lists compared below are exact and none contains
        // "save". Clicking changes what is shown, not the project.
        connect(&window, &FilesDockWidget::saveRequired, [order] { *order << "save"; });
        const auto click = [&](QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            FilesTreeWidget* tree = window.m_treeWidget;
            // Scrolling comes first, since an item outside the visible part would put the click
            // outside the viewport. The rectangle is in viewport coordinates, so the event goes to
            // the viewport and not to the tree.
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers,
                              tree->visualItemRect(item).center());
        };
        QTreeWidgetItem* sensor = find(window.m_treeWidget, {"a", "H"});
        click(sensor);
        click(sensor);
        // The second click lands on an item that is already selected and is still reported, so
        // listeners have to cope with the same path twice in a row.
        QCOMPARE(*order, (QStringList{"single:/data/a.csv|H", "single:/data/a.csv|H"}));
        QCOMPARE(Files::instance()->selectedItemPath, (QStringList{"/data/a.csv", "H"}));
        QVERIFY(!window.m_removePushButton->isEnabled());

        order->clear();
        // Control adds b to the highlighted sensor. Only "multiple" is reported, and the stored
        // path stays at the last single selection, so selectedItemPath does not describe the
        // highlight while several items are selected.
        click(find(window.m_treeWidget, {"b"}), Qt::ControlModifier);
        QCOMPARE(*order, (QStringList{"multiple"}));
        QCOMPARE(Files::instance()->selectedItemPath, (QStringList{"/data/a.csv", "H"}));

        // A data file alone enables its commands; import settings only for a text file.
        order->clear();
        click(find(window.m_treeWidget, {"b"}));
        QCOMPARE(*order, (QStringList{"single:/data/b.TXT"}));
        for (QPushButton* button :
             {window.m_removePushButton, window.m_renamePushButton, window.m_dataFilePushButton,
              window.m_upPushButton, window.m_downPushButton, window.m_settingsPushButton})
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        click(find(window.m_treeWidget, {"a"}));
        QVERIFY(!window.m_settingsPushButton->isEnabled());
        // With any text in the filter, Up and Down go grey on a file that otherwise allows them,
        // while Remove stays available. The click is needed so that the buttons are worked out
        // again for the file.
        window.m_filterLineEdit->setText("x");
        click(find(window.m_treeWidget, {"a"}));
        QVERIFY(window.m_removePushButton->isEnabled());
        QVERIFY(!window.m_upPushButton->isEnabled());
        QVERIFY(!window.m_downPushButton->isEnabled());
        window.m_filterLineEdit->clear();

        // A rebuild keeps the selection the main window knows, silently, and
        // the commands stay on the file the tree highlights.
        order->clear();
        window.updateGui();
        QVERIFY(order->isEmpty());
        // The item is looked up after the update instead of being reused from before, because the
        // rebuild may have replaced it.
        QCOMPARE(window.m_treeWidget->selectedItems(),
                 QList<QTreeWidgetItem*>{find(window.m_treeWidget, {"a"})});
        QVERIFY(window.m_removePushButton->isEnabled());
        QCOMPARE(Files::instance()->selectedItemPath, QStringList{"/data/a.csv"});
    }

    // A key that moves the highlight reports the item it lands on, once, as
    // a click does; a key that moves nothing reports nothing.
    void keysSelect()
    {
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/alpha.csv", {{"H", 0}});
        addFile("/data/omega.csv", {{"T", 4}});
        // The update leaves the first file's first sensor as the current item, as
        // unitsFollowThePreferences shows. The first Home therefore really moves, from H up to
        // alpha.
        window.updateGui();
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FilesTreeWidget* tree = window.m_treeWidget;
        QSignalSpy single(&window, &FilesDockWidget::singleItemSelected);
        QSignalSpy saved(&window, &FilesDockWidget::saveRequired);
        // Sensors start collapsed: the last item shown is the last sensor.
        const QTreeWidgetItem* last = find(tree, {"omega", "T"});
        // Four lines are shown: alpha, H, omega and T. Home, Down and End have one right target
        // each. Where the page keys land depends on the height of the window, so null stands for
        // "any other item", and the Up after them has no fixed target either.
        const QList<QPair<Qt::Key, const QTreeWidgetItem*>> moves{{Qt::Key_Home, find(tree, {"alpha"})},
                                                                  {Qt::Key_Down, find(tree, {"alpha", "H"})},
                                                                  {Qt::Key_End, last},
                                                                  {Qt::Key_PageUp, nullptr},
                                                                  {Qt::Key_PageDown, nullptr},
                                                                  {Qt::Key_Up, nullptr},
                                                                  {Qt::Key_Home, find(tree, {"alpha"})}};
        QTreeWidgetItem* before = tree->currentItem();
        for (const auto& move : moves) {
            const QString key = QKeySequence(move.first).toString();
            QTest::keyClick(tree, move.first);
            QTreeWidgetItem* item = tree->currentItem();
            QVERIFY2(item != before, qPrintable(key));
            if (move.second)
                QVERIFY2(item == move.second, qPrintable(key));
            // The highlight has to travel with the current item; a key that moved only the current
            // item would fail here.
            QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{item});
            QStringList path;
            // Builds the expected path by climbing from the item to its file. The labels serve as
            // they are except at the top, where the label is only the short name and the path is
            // read from the first line of the tooltip.
            for (QTreeWidgetItem* up = item; up; up = up->parent())
                path.prepend(up->parent() ? up->text(0) : up->toolTip(0).section('\n', 0, 0));
            QVERIFY2(single.size() == 1, qPrintable(key));
            // Taking the signal out empties the spy, so the size check of the next round again
            // means one report per key.
            QCOMPARE(single.takeFirst().first().toStringList(), path);
            QCOMPARE(Files::instance()->selectedItemPath, path);
            before = item;
        }
        // Home on the first item moves nothing.
        QTest::keyClick(tree, Qt::Key_Home);
        QCOMPARE(single.size(), 0);
        QCOMPARE(saved.size(), 0);
    }

    // A filter that hides the highlighted series, then cleared, shows the
    // highlight again where the user left it: on screen, its groups open.
    void clearedFilterGivesTheHighlightBack()
    {
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/alpha.csv", {{"H", 0}});
        addFile("/data/omega.csv", {{"T", 4}});
        window.updateGui();
        window.resize(300, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FilesTreeWidget* tree = window.m_treeWidget;
        // Kept without the file, because selectItem wants the file's path in front and find wants
        // its label.
        const QStringList series{"H", withUnits("K-values ({T})"), "1.5 cm (inner)"};
        window.selectItem(QStringList{"/data/alpha.csv"} + series);
        // The spies are created after selectItem, so its own report is not counted in the final
        // check for silence.
        QSignalSpy single(&window, &FilesDockWidget::singleItemSelected);
        QSignalSpy none(&window, &FilesDockWidget::noItemSelected);
        QTest::keyClicks(window.m_filterLineEdit, "omega");
        // Calling the slot by name applies the filter at once, so the test does not have to wait
        // for a timer.
        QMetaObject::invokeMethod(&window, "filterTimeout");
        QVERIFY(find(tree, {"alpha"})->isHidden());
        window.m_filterLineEdit->selectAll();
        QTest::keyClick(window.m_filterLineEdit, Qt::Key_Delete);
        QMetaObject::invokeMethod(&window, "filterTimeout");
        QTreeWidgetItem* item = find(tree, QStringList{"alpha"} + series);
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{item});
        QCOMPARE(tree->currentItem(), item);
        const QRect shown = tree->visualItemRect(item);
        // Qt returns an empty rectangle for an item that is hidden or lies in a collapsed group,
        // so this proves the groups are open. An item scrolled out of view still has a rectangle,
        // hence the further check against the viewport.
        QVERIFY(!shown.isEmpty());
        QVERIFY(tree->viewport()->rect().contains(shown.center()));
        // The windows never left the series: nothing to report.
        QCOMPARE(single.size() + none.size(), 0);
        QCOMPARE(Files::instance()->selectedItemPath, QStringList{"/data/alpha.csv"} + series);
    }

    void multipleSelectionTests_data()
    {
        QTest::addColumn<QStringList>("items");
        // A letter present means the matching question has to answer yes and a letter missing
        // means no, so each row tests all four answers. An empty text expects four times no.
        QTest::addColumn<QString>("holding"); // S sap flow, R raw, H HFD, I identical
        // Nothing selected answers yes to all four questions, so a caller has to check for an
        // empty selection separately.
        QTest::newRow("none") << QStringList{} << "SRHI";
        QTest::newRow("one HFD name in two files") << QStringList{"m1|H", "m2|H"} << "SHI";
        // Both are sap-flow sensors, but one is HFD and the other raw temperatures. Only the
        // general question holds; the others need all the selected items to agree.
        QTest::newRow("two sensors of one file") << QStringList{"m1|H", "m1|R"} << "S";
        QTest::newRow("raw temperatures in two files") << QStringList{"m1|R", "m2|R"} << "SRI";
        // The items are the same as in the HFD row above. The difference is made in the test,
        // which recognises this row by its name, so the name must not be changed here alone.
        QTest::newRow("same name, other kind") << QStringList{"m1|H", "m2|H"} << "S";
        // One item that is not a sap-flow sensor is enough to turn all four answers to no,
        // whatever else is selected. The remaining rows vary that item.
        QTest::newRow("file and its sensor") << QStringList{"m1", "m1|H"} << "";
        QTest::newRow("other sensor") << QStringList{"m1|H", "m1|Other"} << "";
        QTest::newRow("text file column") << QStringList{"m1|H", "t|Col"} << "";
        // The folder x@y contains the character that separates the parts of an item path, and all
        // four answers are expected to be no.
        QTest::newRow("folder holding @") << QStringList{"at|H", "m1|H"} << "";
        QTest::newRow("group") << QStringList{"m1|H|Sap flow volume"} << "";
    }

    void multipleSelectionTests()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, holding);
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/m1.csv", {{"H", 0}, {"R", 2}})->nonSapFlowSensorNames << "Other";
        File* second = addFile("/data/m2.csv", {{"H", 0}, {"R", 2}});
        addFile("/data/x@y/at.csv", {{"H", 0}});
        addFile("/data/t.txt", {}, 0, DataFileKind::NonQelt)->columnTitles << "Col";
        window.updateGui();
        // The highlight a rebuild leaves is no part of the case.
        window.m_treeWidget->clearSelection();
        // QByteArray compares the characters, whereas two plain char pointers would compare
        // addresses. The kind of the second H goes from 0 to 1 after the tree is built: the names
        // still match, but HFD and identical no longer hold.
        if (QTest::currentDataTag() == QByteArray("same name, other kind"))
            second->sensorSettingsList.first()->sensorKind = 1;
        for (const QString& item : items) {
            QStringList texts = item.split('|');
            if (texts.size() == 3)
                texts.last() = withUnits("Sap flow volume ({W})");
            QTreeWidgetItem* found = find(window.m_treeWidget, texts);
            QVERIFY2(found, qPrintable(item));
            // Selecting adds to what is already selected, so the loop builds up a multiple
            // selection. This is also why the selection was cleared first.
            found->setSelected(true);
        }
        QCOMPARE(window.areMultipleItemsSapFlowSensors(), holding.contains('S'));
        QCOMPARE(window.areMultipleItemsRawTemperaturesSapFlowSensors(), holding.contains('R'));
        QCOMPARE(window.areMultipleItemsHFDSapFlowSensors(), holding.contains('H'));
        QCOMPARE(window.areMultipleItemsIdenticalSapFlowSensors(), holding.contains('I'));
    }

    // Selection from code, by path instead of by mouse: one report, the groups above the item
    // opened, and the item highlighted.
    void selectItem()
    {
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/a.csv", {{"H", 0}});
        window.updateGui();
        QSignalSpy single(&window, &FilesDockWidget::singleItemSelected);
        QSignalSpy saved(&window, &FilesDockWidget::saveRequired);
        const QString k = withUnits("K-values ({T})");
        window.selectItem({"/data/a.csv", "H", k, "0.5 cm (outer)"});
        QCOMPARE(single.size(), 1);
        QCOMPARE(single.first().first().toStringList(),
                 (QStringList{"/data/a.csv", "H", k, "0.5 cm (outer)"}));
        // Choosing what to look at changes no data: no save is asked for.
        QCOMPARE(saved.size(), 0);
        QTreeWidgetItem* group = find(window.m_treeWidget, {"a", "H", k});
        QVERIFY(group->isExpanded());
        QVERIFY(group->child(0)->isSelected());
        // Only what leads to the item is opened; the item itself is not.
        QVERIFY(!group->child(0)->isExpanded());
        // A file no longer in the project: nothing said, and the tree keeps
        // highlighting what the windows show.
        window.selectItem({"/data/gone.csv", "H"});
        // An empty path is treated like a file that is not there: no signal, no exception, and the
        // earlier highlight remains.
        window.selectItem({});
        QCOMPARE(single.size(), 1);
        QCOMPARE(saved.size(), 0);
        QCOMPARE(window.m_treeWidget->selectedItems(), QList<QTreeWidgetItem*>{group->child(0)});
    }

    // Checks that the method matches by the beginning of a name and moves the current item without
    // touching the highlight.
    void selectFirstItemOfFile()
    {
        QTemporaryDir dir;
        // Empty files are enough, as nothing reads their content here. missing.csv is deliberately
        // not created.
        for (const char* name : {"database.csv", "data.csv"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        FilesDockWidget window(nullptr, Files::instance());
        addFile("/data/x.csv", {{"X", 0}});
        addFile(dir.filePath("database.csv"), {{"B", 0}});
        addFile(dir.filePath("data.csv"), {{"A", 0}});
        window.updateGui();
        QSignalSpy saved(&window, &FilesDockWidget::saveRequired);
        // The tree holds x, database and data in this order. The base name is "data", and
        // "database" begins with it and comes first, so B becomes current and not A. The order of
        // the addFile calls above decides the result.
        window.selectFirstItemOfFile(dir.filePath("data.csv"));
        // The first item whose name begins with the base name.
        QCOMPARE(window.m_treeWidget->currentItem(), find(window.m_treeWidget, {"database", "B"}));
        // Current only: the highlight stays what the windows show.
        QVERIFY(window.m_treeWidget->selectedItems().isEmpty());
        window.selectFirstItemOfFile(dir.filePath("missing.csv"));
        // For an unknown file the current item stays where the previous call put it.
        QCOMPARE(window.m_treeWidget->currentItem(), find(window.m_treeWidget, {"database", "B"}));
        QCOMPARE(saved.size(), 0);
    }

    // URLs of a file manager's drop, decoded to the names on disk.
    void droppedUrls_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("paths");
        // The extension is compared without regard to case, so data.CSV passes, and bin is
        // accepted as well. notes.doc is left out without spoiling the rest of the drop, and the
        // order is kept.
        QTest::newRow("data files only")
            << QStringList{"file:///d/data.CSV", "file:///d/notes.doc", "file:///d/raw.bin"}
            << QStringList{"/d/data.CSV", "/d/raw.bin"};
        // %25 stands for a percent sign and %23 for a hash. Taking the URL text undecoded would
        // give names that do not exist on disk, such as a%25b.csv instead of a%b.csv.
        QTest::newRow("percent and hash") << QStringList{"file:///d/a%25b.csv", "file:///d/c%23d.TXT"}
                                          << QStringList{"/d/a%b.csv", "/d/c#d.TXT"};
        QTest::newRow("blank") << QStringList{"file:///d/my%20data.bin"} << QStringList{"/d/my data.bin"};
        // A folder and a remote address both yield no path. The remote one ends in .csv, so the
        // extension alone must not decide.
        QTest::newRow("folder") << QStringList{"file:///d/folder/"} << QStringList{};
        QTest::newRow("not local") << QStringList{"http://host/d/data.csv"} << QStringList{};
    }

    void droppedUrls()
    {
        QFETCH(QStringList, urls);
        QFETCH(QStringList, paths);
        // The tree is tested without a dock window, so the signal is checked with nothing there to
        // load the paths.
        FilesTreeWidget tree;
        QSignalSpy dropped(&tree, &FilesTreeWidget::filesDropped);
        // The events keep only a pointer to the data, so it has to outlive both; here it lives
        // until the end of the function.
        QMimeData data;
        QList<QUrl> list;
        for (const QString& url : urls)
            list << QUrl(url);
        data.setUrls(list);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        // A drop is preceded by a drag entering the widget, so both events are sent, and to the
        // viewport, where a scrolling view receives them. Both have to be accepted even when no
        // URL turns out to be usable.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &event);
        QVERIFY(event.isAccepted());
        if (paths.isEmpty()) {
            // Without a usable path the signal is not sent at all, so receivers need not expect an
            // empty list.
            QCOMPARE(dropped.size(), 0);
        } else {
            // Several files come as one signal with one list, not as a signal per file.
            QCOMPARE(dropped.size(), 1);
            QCOMPARE(dropped.first().first().toStringList(), paths);
        }
    }

    // Text dropped on the tree is no file: the window adds nothing.
    void droppedText()
    {
        FilesDockWidget window(nullptr, Files::instance());
        QSignalSpy dropped(window.m_treeWidget, &FilesTreeWidget::filesDropped);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMimeData data;
        // The text looks like the path of a data file, but the mime data carries no URLs, and only
        // those count.
        data.setText("/d/data.csv");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.m_treeWidget->viewport(), &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.m_treeWidget->viewport(), &event);
        QCOMPARE(dropped.size(), 0);
        // The list starts empty thanks to cleanup, so any entry here could only come from the
        // drop.
        QCOMPARE(Files::instance()->files.size(), 0);
    }

    // A small move with the button held neither drags nor extends the selection.
    void shortMoveKeepsTheSelection()
    {
        FilesDockWidget window(nullptr, Files::instance());
        // R stands directly below H, so a selection stretched by the move would have a neighbour
        // to take in.
        addFile("/data/a.csv", {{"H", 0}, {"R", 2}});
        window.updateGui();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FilesTreeWidget* tree = window.m_treeWidget;
        const QPoint from = tree->visualItemRect(find(tree, {"a", "H"})).center();
        QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        // The event is built by hand so that it states the left button as held; the button
        // argument is NoButton because a move is not caused by one. One pixel each way is well
        // below the distance at which Qt starts a drag.
        QMouseEvent move(QEvent::MouseMove, from + QPoint(1, 1), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(1, 1));
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{find(tree, {"a", "H"})});
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc file is
// included after it; it needs the full class definition above.
CORVANE_TEST_MAIN(TestFilesTree)
#include "tst_filestree.moc"

// The project commands of the main window: New, Open, Recent, Save, Save As,
// the reset between projects and the project file's root element.
#include "MainWindow.h"

#include "CentralWidget.h"
#include "ContextDockWidget.h"
#include "DataContainer.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "Globals.h"
#include "ModuleManager.h"
#include "OutputFile.h"
#include "Prompts.h"
#include "RegularFile.h"
#include "Settings.h"
#include "SettingsDockWidget.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QXmlStreamReader>

namespace
{
const char* const ProjectFilter = "JXW project files( *.jxw )";
const int MaxRecentFiles = 4;
} // namespace

bool MainWindow::maybeSave()
{
    if (!isWindowModified())
        return true;
    const Prompts::Button answer = Prompts::instance()->question(
        tr("Project modified"), tr("The current project was modified.\nSave changes?"),
        Prompts::Yes | Prompts::No | Prompts::Cancel, Prompts::NoButton);
    if (answer == Prompts::Yes)
        return fileSave();
    return answer == Prompts::No;
}

void MainWindow::fileNew()
{
    if (!maybeSave())
        return;
    clearProject();
    fileSaveAs();
}

void MainWindow::fileOpen()
{
    if (!maybeSave())
        return;
    const QString path =
        Prompts::instance()->openFileName(tr("Open JXW project"), openFolder, tr(ProjectFilter));
    if (path.isEmpty())
        return;
    openProject(path);
    openFolder = QFileInfo(path).absolutePath();
}

void MainWindow::fileOpenRecent()
{
    if (!maybeSave())
        return;
    auto* action = qobject_cast<QAction*>(sender());
    if (!action || !m_recentMenu->actions().contains(action))
        return;
    const QString path = action->statusTip();
    openProject(path);
    openFolder = QFileInfo(path).absolutePath();
}

bool MainWindow::fileSave()
{
    if (g_projectFileName.isEmpty())
        return fileSaveAs();
    return saveProject(g_projectFileName);
}

bool MainWindow::fileSaveAs()
{
    const QString start = g_projectFileName.isEmpty() ? g_documentsFolder + "/Corvane" : g_projectFileName;
    QString name = Prompts::instance()->saveFileName(tr("Save JXW project as"), start, tr(ProjectFilter));
    if (name.isEmpty())
        return false;
    if (!name.contains(".jxw", Qt::CaseInsensitive))
        name += ".jxw";
    const QString oldFileName = g_projectFileName;
    const QString oldFolder = g_projectFolder;
    // Data-file paths are stored relative to the folder the project goes to.
    g_projectFolder = QFileInfo(name).absolutePath();
    const bool saved = saveProject(name);
    if (!saved) {
        g_projectFileName = oldFileName;
        g_projectFolder = oldFolder;
    }
    return saved;
}

bool MainWindow::saveProject(QString path)
{
    // Written aside and moved over the old file only when complete, so a
    // failed write never leaves a truncated project behind.
    OutputFile file(path);
    // A sensor stores its data file by the bare name when the file lies beside
    // the project it was last read from or saved to. Written to another folder
    // that name would point beside the new file: there every sensor stores its
    // full path, which holds wherever the project goes.
    if (QFileInfo(path).absolutePath() != QFileInfo(g_projectFileName).absolutePath())
        Files::instance()->setProjectFileName(QString());
    QString error;
    bool written = RegularFile::openForWriting(&file, &error, QIODevice::Text);
    if (written) {
        QTextStream out(&file);
        out.setCodec("UTF-8");
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" << stream();
        out.flush();
        written = RegularFile::commit(&file, &error, out.status() == QTextStream::Ok);
    }
    if (!written) {
        Files::instance()->setProjectFileName(g_projectFileName);
        Prompts::instance()->warning(tr("Save JXW project file"),
                                     tr("Cannot write file: \n\"%1\"\n%2.").arg(path, error));
        return false;
    }
    g_projectFileName = path;
    Files::instance()->setProjectFileName(path);
    setWindowTitle("Corvane - " + path + " [*]");
    setWindowModified(false);
    return true;
}

void MainWindow::openProject(QString path)
{
    clearProject();
    QFile file(path);
    QString error;
    // A pipe named as a project would hold the open, a device be read for ever.
    if (!RegularFile::open(&file, &error)) {
        Prompts::instance()->warning(tr("Open JXW project"),
                                     tr("Cannot open file: \n\"%1\"\n%2.").arg(path, error));
        return;
    }
    const QString oldFileName = g_projectFileName;
    g_projectFileName = path;
    g_projectFolder = QFileInfo(path).absolutePath();
    // A file of the older layout has no Project element to name its date formats.
    g_fileDateFormat = ProjectDateFormat;
    g_fileTimeFormat = ProjectTimeFormat;
    projectContentSeen = false;
    bool parsed = parse(&file);
    if (parsed && !projectContentSeen) {
        // Well-formed XML of another program: opening it would let a later Save overwrite it.
        raiseError(tr("The file holds no Corvane project"));
        parsed = false;
    }
    if (!parsed) {
        Prompts::instance()->warning(tr("Open JXW project"),
                                     tr("Error parsing file: \n\"%1\"\n%2\nAt line %3, column %4.")
                                         .arg(path, errorString())
                                         .arg(errorLine())
                                         .arg(errorColumn()));
        file.close();
        // Nothing of a project that did not read whole stays, so a later Save cannot write half of it.
        clearProject();
        g_projectFileName = oldFileName;
        return;
    }
    loadingProject = true;
    const QStringList storedSelection = Files::instance()->selectedItemPath;
    filesDockWidget->updateGui();
    filesDockWidget->selectItem(storedSelection);
    // Nothing to show: the blank page, now for a project that has its files.
    if (filesDockWidget->selectedItemCount() == 0)
        clearPanes();
    loadingProject = false;

    Files::instance()->setProjectFileName(g_projectFileName);
    setWindowTitle("Corvane - " + path + " [*]");
    // A data file the user located is a change of stored data: saved, the
    // project opens without asking for it again.
    setWindowModified(!Files::instance()->locatedFiles.isEmpty());

    recentFiles.removeAll(path);
    recentFiles.prepend(path);
    while (recentFiles.size() > MaxRecentFiles)
        recentFiles.removeLast();
    updateRecentMenu();
}

void MainWindow::clearProject()
{
    setWindowTitle("Corvane [*]");
    setWindowModified(false);
    g_projectFileName = "";

    m_menuExport->setEnabled(true);
    for (QAction* action : exportActions())
        action->setVisible(false);

    filesDockWidget->clear();
    Files::instance()->init();

    // The dropped files' pairs go with them; the blank pair becomes current, reset.
    resetCurrentPair();
    currentSettings->init();
    currentData->clear();

    // The panes keep their pair through clear(); they must not keep one of the files about to be freed.
    settingsDockWidget->setSettingsAndData(currentSettings, currentData);
    contextDockWidget->setSettingsAndData(currentSettings, currentData);
    settingsDockWidget->clear();
    contextDockWidget->clear();
    contextDockWidget->visualizeClear();
    centralPane->clear();
    centralPane->visualizeClear();
    visualize.clear();
    Files::instance()->releaseDropped();
}

void MainWindow::resetCurrentPair()
{
    // The dropped data files may be freed after this, so nothing may keep pointing into them.
    currentSettings = blankSettings;
    currentData = blankData;
    currentSensor = nullptr;
}

void MainWindow::updateRecentMenu()
{
    m_recentMenu->clear();
    if (!recentFiles.isEmpty() && recentFiles.first().isEmpty())
        recentFiles.removeFirst();
    for (const QString& path : recentFiles) {
        QAction* action = m_recentMenu->addAction(QFileInfo(path).fileName());
        action->setToolTip(path);
        action->setStatusTip(path);
        connect(action, SIGNAL(triggered(bool)), this, SLOT(fileOpenRecent()));
    }
}

bool MainWindow::childFailed(const QString& element, const QString& reason)
{
    // The child's own reader knows what went wrong; the main reader does not.
    raiseError(reason.isEmpty() ? tr("The element %1 could not be read").arg(element)
                                : tr("In element %1: %2").arg(element, reason));
    return false;
}

QString MainWindow::stream()
{
    const QString version = QString("%1.%2.%3")
                                .arg(ModuleManager::VersionMajor)
                                .arg(ModuleManager::VersionMinor)
                                .arg(ModuleManager::VersionPatch);
    QString text = "<Project" + attribute("Version", version) + attribute("DateFormat", ProjectDateFormat) +
                   attribute("TimeFormat", ProjectTimeFormat) + ">\n";
    text += Files::instance()->streamIndented("  ");
    text += visualize.streamIndented("  ");
    return text + "</Project>\n";
}

bool MainWindow::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == "Project" || name == "Files" || name == "Settings")
        projectContentSeen = true;
    if (name == "Project") {
        g_fileVersion = attributes.value("Version").toString();
        // Without its formats every date of the file would be lost; it is read
        // with the formats this program writes.
        g_fileDateFormat = ProjectDateFormat;
        g_fileTimeFormat = ProjectTimeFormat;
        readFormat(attributes, QStringLiteral("DateFormat"), &g_fileDateFormat, true);
        readFormat(attributes, QStringLiteral("TimeFormat"), &g_fileTimeFormat, true);
        return true;
    }
    if (name == "Files" || name == "Settings") {
        QIODevice* device = extract(name);
        if (!device)
            return false;
        if (!Files::instance()->parse(device))
            return childFailed(name, Files::instance()->errorString());
    }
    if (name == "Visualize") {
        QIODevice* device = extract(name);
        if (!device)
            return false;
        if (!visualize.parse(device))
            return childFailed(name, visualize.errorString());
        // The Files element came first: curves of a located file are drawn from where it was found.
        for (const auto& located : qAsConst(Files::instance()->locatedFiles))
            renameCurvePaths(located.first, located.second);
        contextDockWidget->updateVisualizeGui();
        centralPane->updateVisualizeGui();
        centralPane->visualizeTabChanged(visualize.currentGraphIndex);
        setWindowModified(false);
    }
    return true;
}

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

class CentralWidget;
class File;
class MainWindow;
class QPushButton;

// What every fuzz target shares: a quiet program around the reader under
// test, and the input as a file of its own.
namespace FuzzSupport
{
// Once per process, before the first input: an application object (widgets
// on the offscreen platform), a temporary home, prompts that answer by
// themselves, no progress dialogs and no log output.
void init();
// Writes the input as the file `name` in the process's temporary folder;
// returns its path.
QString writeInput(const QByteArray& bytes, const QString& name);
// The input as bytes (no copy) and split at its first line break: the first
// line (without the break) and the rest.
QByteArray bytes(const uint8_t* data, size_t size);
void splitFirstLine(const QByteArray& input, QByteArray* first, QByteArray* rest);
// Another logger's text with its import settings: the input's first line is
// the settings element as a project stores it (<FileNonQeltSettings .../>),
// the rest the text, written as "input.txt". The file is not read yet.
std::unique_ptr<File> nonQeltInput(const uint8_t* data, size_t size);

// The sample data files in `folder`, their text cut to 400 lines and the
// binary files to 30 blocks, so that an input takes a fraction of a second.
void placeSampleData(const QString& folder);
// The module buttons of the central widget the user can press now.
QList<QPushButton*> moduleButtons(CentralWidget* central);
// Paints the window as it stands once pending events have run.
void paint(MainWindow* window);
// Selects a sensor as the Files window does and paints each of its module pages.
void paintSensor(MainWindow* window, const QString& file, const QString& sensor);
} // namespace FuzzSupport

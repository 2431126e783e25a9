#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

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
} // namespace FuzzSupport

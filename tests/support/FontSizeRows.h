#pragma once

// The rows of a Qt Test table of font sizes read from outside (a project, the
// settings file): a "text" as stored and the "expected" size the program
// takes, held to the 1 to 99 of its properties dialogs. A size of thousands
// made Qt lay out every label at it, for minutes and gigabytes.
void addFontSizeRows();

#pragma once

class QWidget;

// Whether the windows have frames that a window manager draws (and
// maximises them): on an X display where one runs.
bool windowManaged();

// The window shown, and framed where a window manager frames it: placed in
// its frame by then, unless it draws its own title bar.
bool shownAndFramed(QWidget* window);

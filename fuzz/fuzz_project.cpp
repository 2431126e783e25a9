// A project file opened in the main window, as File > Open does. Data files
// it names are not there (their prompts are cancelled): the project's own
// elements are what is read.
#include "FuzzSupport.h"
#include "MainWindow.h"
#include "ui_MainWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzSupport::writeInput(FuzzSupport::bytes(data, size), "input.jxw");
    static MainWindow* window = new MainWindow;
    window->openProject(path);
    return 0;
}

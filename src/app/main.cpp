// nodequest: the desktop application.
#include <QApplication>

#include "gui/main_form.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Nodequest");
    nodequest::gui::TMainForm window;
    window.show();
    // exec runs the event loop, and its result becomes the process's exit code.
    return QApplication::exec();
}

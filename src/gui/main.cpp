// The program: the application object, the main window, the event loop until
// the window closes.
#include "gui/application.h"
#include "gui/form1.h"
#include "gui/qt_host.h"
#include "platform/programfolder.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    geninst::ProvideRuntimeFolder();
    QApplication application(argc, argv);
    // Desktops match the window to geninst.desktop, its name and its icon.
    QGuiApplication::setDesktopFileName("geninst");

    // The host reads the regional settings before the window shows.
    const geninst::TProgramFolderChoice folder = geninst::ChooseProgramFolder();
    geninst::TQtHost host(folder.Folder);
    geninst::TForm1 form(host);
    QApplication::setWindowIcon(form.windowIcon());
    form.show();
    geninst::TellProgramFolderProblem(folder, host);
    return QApplication::exec();
}

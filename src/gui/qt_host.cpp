/*
 * Ties the program's host operations to Qt: messages open a box, a program is checked before its
 * detached start, and an event filter has the regional settings read again after a locale change.
 */
#include "gui/qt_host.h"

#include "base/failures.h"
#include "gui/messageboxes.h"
#include "platform/gnuplotsearch.h"
#include "platform/programstart.h"

#include <QCoreApplication>
#include <QEvent>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace geninst {

TQtHost::TQtHost(std::string programFolder) : TSystemHost(std::move(programFolder)) {
    // Needs a live application object, since instance() is dereferenced here.
    QCoreApplication::instance()->installEventFilter(this);
}

void TQtHost::ShowMessage(const std::string& text) {
    ShowSimpleMessage(text);
}

bool TQtHost::StartProgram(const std::string& program, const std::string& parameter,
                           const std::string& workingFolder) {
    const auto notStarted = [&](const std::string& reason) {
        return TStartError("Impossible de lancer " + program + " : " + reason, {program, 0, {}});
    };
    // access takes the path as it stands and searches no PATH; errno is read before another call
    // can change it.
    if (access(program.c_str(), X_OK) != 0) throw notStarted(std::strerror(errno));
    // The gnuplot found is only a condition for starting; its path is not handed on.
    if (const TGnuplotSearch search = FindGnuplot(); search.Found.empty())
        throw TStartError(NoGnuplotText(search), {program, 0, {}});
    std::string failure;
    if (!StartDetached(program, parameter, workingFolder, &failure)) throw notStarted(failure);
    return true;
}

bool TQtHost::eventFilter(QObject* watched, QEvent* event) {
    // The application object gets the notice once; every window gets a copy.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        ReloadRegionalSettings();
    return false;
}

} // namespace geninst

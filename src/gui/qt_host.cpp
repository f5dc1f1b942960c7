#include "gui/qt_host.h"

#include "gui/messageboxes.h"

#include <QCoreApplication>
#include <QEvent>

namespace geninst {

TQtHost::TQtHost(std::string programFolder) : TPosixHost(std::move(programFolder)) {
    QCoreApplication::instance()->installEventFilter(this);
}

void TQtHost::ShowMessage(const std::string& text) {
    ShowSimpleMessage(text);
}

bool TQtHost::eventFilter(QObject* watched, QEvent* event) {
    // The application object gets the notice once; every window gets a copy.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        ReloadRegionalSettings();
    return false;
}

} // namespace geninst

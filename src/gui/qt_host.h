// The host of the window: the POSIX host with the simple message box, and
// regional settings read again when Qt announces a change of locale.
#pragma once

#include "platform/posix_host.h"

#include <QObject>

namespace geninst {

class TQtHost : public QObject, public TPosixHost {
    Q_OBJECT

public:
    // Needs the application object; settings are read here, before any
    // window shows.
    explicit TQtHost(std::string programFolder = ExecutableFolder());

    void ShowMessage(const std::string& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace geninst

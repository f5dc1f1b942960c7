// The host of the window: the POSIX host with the simple message box, and
// regional settings read again when Qt announces a change of locale.
#pragma once

#include "platform/systemhost.h"

#include <QObject>

namespace geninst {

class TQtHost : public QObject, public TSystemHost {
    Q_OBJECT

public:
    // Needs the application object; settings are read here, before any
    // window shows.
    explicit TQtHost(std::string programFolder = ExecutableFolder());

    void ShowMessage(const std::string& text) override;
    // Before the detached start, whose outcome nobody sees, it checks that
    // the front end is there and finds a gnuplot as the front end looks for
    // one; what fails raises TStartError with its reason, for the failure box.
    bool StartProgram(const std::string& program, const std::string& parameter,
                      const std::string& workingFolder) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace geninst

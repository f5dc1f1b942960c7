// The application title: the caption of both message boxes.
#pragma once

#include "platform/host.h"
#include "platform/programfolder.h"

#include <QString>

namespace geninst {

// The executable's file name without its folder, cut at its first ".", with
// every character after the first in lower case: "GENINST.EXE" gives
// "Geninst", "/opt/geninst/geninst" gives "geninst".
QString ApplicationTitle(const QString& executablePath);

// The title of the running program.
QString ApplicationTitle();

// Outside a login session (xvfb-run, su, a service) XDG_RUNTIME_DIR is not
// set. Qt then takes a private folder of the user's in the temporary folder
// and says so on every start; this gives it that folder before the
// application object is made, so the start stays quiet. Where that folder
// is not the user's own with no access for others, nothing is set and Qt's
// own warning tells of it. Call before the application object exists.
void ProvideRuntimeFolder();

// Why the per-user program folder of `choice` cannot be used, in `host`'s
// simple message box, as geninst-cli says it: once, when the event loop
// first runs, over the window shown by then. Nothing when it can be used.
void TellProgramFolderProblem(const TProgramFolderChoice& choice, THost& host);

} // namespace geninst

// The application title: the caption of both message boxes.
#pragma once

#include <QString>

namespace geninst {

// The executable's file name without its folder, cut at its first ".", with
// every character after the first in lower case: "GENINST.EXE" gives
// "Geninst", "/opt/geninst/geninst" gives "geninst".
QString ApplicationTitle(const QString& executablePath);

// The title of the running program.
QString ApplicationTitle();

} // namespace geninst

// The application title: the caption of both message boxes.
#pragma once

#include <QString>

namespace geninst {

// The executable's file name without its folder, cut at its first ".", with
// the first character in upper case and the others in lower case:
// "/opt/geninst/geninst" and "GENINST.EXE" both give "Geninst".
QString ApplicationTitle(const QString& executablePath);

// The title of the running program.
QString ApplicationTitle();

} // namespace geninst

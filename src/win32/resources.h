// Identifiers of the program's resources (geninst.rc).
#pragma once

#define GENINST_ICON 1
#define GENINST_BANNER 2

# Windows x86-64 with Debian's mingw-w64 (the posix thread model, whose
# long double is the x87 extended type that the point set needs). The tests
# run under wine through cmake/wine-run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GENINST_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GENINST_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GENINST_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${GENINST_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${GENINST_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The program folder must run as it is: the C++ runtime and the thread
# library go into each executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# A wine prefix of the build's own, made on first use.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run;${CMAKE_BINARY_DIR}/wineprefix")

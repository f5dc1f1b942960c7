// The host of the window on Windows: the system host with the simple
// message box, and the failure box beside it. Both boxes are modal to the
// window they are given and carry the application title as caption.
#pragma once

#include "platform/systemhost.h"

#include <string>
#include <windows.h>

namespace geninst::win32 {

// The executable's file name without its folder, cut at its first ".", with
// every character after the first in lower case: "C:\x\GENINST.EXE" gives
// "Geninst".
std::wstring ApplicationTitle(const std::wstring& executablePath);

// The title of the running program.
std::wstring ApplicationTitle();

// The failure box: the stop icon and one OK.
void ShowFailureBox(HWND owner, const std::string& text);

class TWin32Host : public TSystemHost {
public:
    using TSystemHost::TSystemHost;

    // The window that the simple message box is modal to; none before it exists.
    void SetOwner(HWND owner) { Owner_ = owner; }

    // No icon, one OK.
    void ShowMessage(const std::string& text) override;
    // Started through the shell for the window; a start that fails raises
    // TStartError with its reason, for the failure box. The front end says
    // itself when it finds no gnuplot.
    bool StartProgram(const std::string& program, const std::string& parameter,
                      const std::string& workingFolder) override;

private:
    HWND Owner_ = nullptr;
};

} // namespace geninst::win32

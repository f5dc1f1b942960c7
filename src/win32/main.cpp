// The program: the main window and the message loop until it closes.
#include "win32/form1.h"

#include <commctrl.h>
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int showCommand) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    // The host reads the regional settings before the window shows.
    geninst::win32::TWin32Host host;
    geninst::win32::TForm1 form(host);
    if (!form.Create(instance)) return 1;
    host.SetOwner(form.Handle());
    form.Show(showCommand);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form.PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

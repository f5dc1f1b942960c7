/*
 * Shows the program's modal boxes and starts other programs for the window. The caption is worked
 * out afresh for a box from the executable's own path, and the failure box and the simple message
 * share one helper, so focus and caption are handled alike. A failed start does not show a box
 * here: it leaves as a TStartError, whose text gives the system's reason or, for a path over the
 * limit, how long the program folder may be.
 */
#include "win32/host.h"

#include "base/failures.h"
#include "form/form1text.h"
#include "platform/file.h"
#include "platform/programstart.h"
#include "platform/text.h"

#include <algorithm>

namespace geninst::win32 {
namespace {

void ShowBox(HWND owner, const std::string& text, UINT icon) {
    // The box disables its owner, which takes the focus from the control
    // that had it; that control gets it back.
    const HWND focus = GetFocus();
    MessageBoxW(owner, platform::WideText(text).c_str(), ApplicationTitle().c_str(),
                MB_OK | icon | MB_APPLMODAL);
    // Handlers can run while the box is open and destroy that control, so its handle is checked
    // first.
    if (focus && IsWindow(focus)) SetFocus(focus);
}

} // namespace

std::wstring ApplicationTitle(const std::wstring& executablePath) {
    const std::size_t folderEnd = executablePath.find_last_of(L"\\/:");
    const std::wstring name =
        executablePath.substr(folderEnd == std::wstring::npos ? 0 : folderEnd + 1);
    // CharLowerBuffW works on UTF-16, hence the conversion there and back; accented letters are
    // lowered too.
    const auto lowerCase = [](std::string_view text) {
        std::wstring wide = platform::WideText(std::string(text));
        CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
        return platform::Utf8Text(wide);
    };
    return platform::WideText(geninst::ApplicationTitle(platform::Utf8Text(name), lowerCase));
}

std::wstring ApplicationTitle() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer's size means a path cut short: the buffer doubles, 260 to
        // 520, and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            return ApplicationTitle(path);
        }
        path.resize(path.size() * 2);
    }
}

void ShowFailureBox(HWND owner, const std::string& text) {
    ShowBox(owner, text, MB_ICONSTOP);
}

void TWin32Host::ShowMessage(const std::string& text) {
    ShowBox(Owner_, text, 0);
}

bool TWin32Host::StartProgram(const std::string& program, const std::string& parameter,
                              const std::string& workingFolder) {
    std::string failure;
    if (StartDetachedFrom(Owner_, program, parameter, workingFolder, &failure)) return true;
    std::string shown = program;
    std::replace(shown.begin(), shown.end(), '/', '\\');
    // With 259 permitted, a path of 270 in a folder of 240 has a tail of 30, which leaves 229 for
    // the folder.
    const std::size_t length = platform::PathLength(program);
    if (length <= platform::MaxPathLength)
        throw TStartError("Impossible de lancer " + shown + " : " + failure, {program, 0, {}});
    // The front end lies at a fixed place in the program folder.
    const std::size_t folderLimit =
        platform::MaxPathLength - (length - platform::PathLength(ProgramFolder()));
    throw TStartError("Le chemin de " + shown + " a " + std::to_string(length) +
                          " caract\xC3\xA8res, plus que les 259 permis : le dossier du programme "
                          "doit en avoir au plus " +
                          std::to_string(folderLimit),
                      {program, 0, {}});
}

} // namespace geninst::win32

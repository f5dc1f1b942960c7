// Looks at the running window from outside, as a test driving it with keys
// and the mouse needs to: the window's caption and place, its controls'
// places and texts, the selected item, the keyboard focus, and a message
// box that the program shows. Prints one "name=value" per line; "layout"
// prints what "controls" must print for the stored layout (labels without
// their size, which is their text's).
//   window_probe window|controls|state|box|layout
#include "form/form1layout.h"
#include "platform/text.h"
#include "win32/controls.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace geninst;
using namespace geninst::win32;

namespace {

// Asks the window for its text with a message and converts the answer to UTF-8. Used for captions,
// labels, edit fields and buttons alike.
std::string Text(HWND window) {
    // Sent, not read from the other process's memory: controls answer it.
    wchar_t text[1024] = {};
    // The size passed counts the terminating zero, so at most 1023 characters arrive and longer
    // text is cut. The result leaves the zero out, which makes it the exact length to convert.
    const LRESULT length =
        SendMessageW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return platform::Utf8Text(text, static_cast<std::size_t>(length));
}

std::string ClassOf(HWND window) {
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return platform::Utf8Text(name, static_cast<std::size_t>(length));
}

void Print(const std::string& name, const std::string& value) {
    std::string line = name + "=" + value + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Left, top, width, height. A RECT's right and bottom lie just outside it, so plain differences
// give the size: {10, 20, 110, 45} becomes "10,20,100,25".
std::string Place(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right - rect.left) + "," + std::to_string(rect.bottom - rect.top);
}

// The index is both the position in Form1Controls and the control's id less FirstControl, so the
// table and the ids must keep the same order.
std::string NameOfControl(int index) {
    return std::string(Form1Controls[static_cast<std::size_t>(index)].Name);
}

// Climbs from the window with the focus to the form's direct child, so that focus in a combo box's
// inner edit field is reported as the combo box. The form itself gives "other", no window "none".
std::string NameOf(HWND form, HWND control) {
    for (HWND at = control; at && at != form; at = GetParent(at)) {
        const int id = GetDlgCtrlID(at);
        // The parent is checked as well as the id, because a window nested in a control has an id
        // of its own that could fall in the same range.
        if (GetParent(at) == form && id >= FirstControl && id < FirstControl + ControlCount)
            return NameOfControl(id - FirstControl);
    }
    return control ? "other" : "none";
}

// The system's class of each kind of control, as GetClassNameW names it.
std::string ClassOfKind(TControlKind kind) {
    switch (kind) {
    case TControlKind::Image:
    case TControlKind::Label:
        return "Static";
    case TControlKind::Button:
        return "Button";
    case TControlKind::Edit:
    case TControlKind::Memo:
        return "Edit";
    case TControlKind::ComboBox:
        return "ComboBox";
    }
    return "";
}

// The lines of "controls" for the stored layout at 96 dots per inch.
void PrintLayout() {
    for (const TControlLayout& control : Form1Controls) {
        const std::string name(control.Name);
        std::string place = std::to_string(control.Left) + "," + std::to_string(control.Top);
        if (control.Kind != TControlKind::Label)
            place += "," + std::to_string(control.Width) + "," + std::to_string(control.Height);
        Print(name, ClassOfKind(control.Kind) + " " + place);
        if (control.Kind == TControlKind::ComboBox) continue; // it shows the selected item
        std::string text;
        // Line breaks become the pair that a Windows edit control holds: "a\nb" is printed as
        // "a\r\nb".
        for (const char c : FaceText(control))
            text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        Print(name + ".text", text);
    }
}

// The message box of the window's program: a dialog of its thread.
HWND FindBox(HWND form) {
    struct TSearch {
        DWORD Thread;
        HWND Found;
    } search{GetWindowThreadProcessId(form, nullptr), nullptr};
    // The lambda captures nothing, as a system callback must, and reaches the search through its
    // LPARAM. The enumeration ends before the call returns, so the local struct outlives it.
    EnumThreadWindows(
        search.Thread,
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<TSearch*>(data);
            // "#32770" is the system's window class for dialogs, message boxes included.
            if (ClassOf(window) == "#32770" && IsWindowVisible(window)) {
                s->Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

} // namespace

// Returns 0 when the command was answered, 1 when no form is found and 2 for an unknown command.
// The form is looked up before the command is checked, so without a form an unknown command also
// gives 1. Only "layout" works without the program running.
int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"layout") {
        PrintLayout();
        return 0;
    }
    const HWND form = FindWindowW(L"TForm1", platform::WideText(std::string(Form1Caption)).c_str());
    if (!form) {
        Print("window", "none");
        return 1;
    }
    if (command == L"window") {
        RECT outer = {};
        GetWindowRect(form, &outer);
        Print("caption", Text(form));
        Print("outer", Place(outer));
        Print("enabled", IsWindowEnabled(form) ? "yes" : "no");
        // The client area's own origin, 0,0, turned into screen coordinates.
        POINT client = {};
        ClientToScreen(form, &client);
        Print("client", std::to_string(client.x) + "," + std::to_string(client.y));
    } else if (command == L"controls") {
        for (int index = 0; index < ControlCount; ++index) {
            const HWND control = GetDlgItem(form, FirstControl + index);
            RECT rect = {};
            GetWindowRect(control, &rect);
            // From screen to client coordinates of the form, as the layout has them. The RECT is
            // passed as two points, hence the 2.
            MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
            const std::string name = NameOfControl(index);
            Print(name, control ? ClassOf(control) + " " + Place(rect) : "missing");
            Print(name + ".text", control ? Text(control) : "");
        }
        const HWND combo = GetDlgItem(form, ComboBox1);
        std::string items;
        const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT item = 0; item < count; ++item) {
            wchar_t text[64] = {};
            // CB_GETLBTEXT takes no buffer size, so the length is asked first. It excludes the
            // terminating zero: 63 characters still fit, 64 end the list here.
            if (SendMessageW(combo, CB_GETLBTEXTLEN, item, 0) >= LRESULT(std::size(text))) break;
            const LRESULT length =
                SendMessageW(combo, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
            items += (item ? "," : "") + platform::Utf8Text(text, static_cast<std::size_t>(length));
        }
        Print("ComboBox1.items", items);
        Print("ComboBox1.itemheight", std::to_string(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0)));
    } else if (command == L"state") {
        const HWND combo = GetDlgItem(form, ComboBox1);
        Print("Edit1", Text(GetDlgItem(form, Edit1)));
        Print("Edit2", Text(GetDlgItem(form, Edit2)));
        Print("ComboBox1", Text(combo));
        // Prints -1 when no item is selected.
        Print("index", std::to_string(SendMessageW(combo, CB_GETCURSEL, 0, 0)));
        // The start is in the low word and the end in the high word: 0x00050002 prints "2,5".
        const auto selection = static_cast<DWORD>(SendMessageW(combo, CB_GETEDITSEL, 0, 0));
        Print("selection",
              std::to_string(LOWORD(selection)) + "," + std::to_string(HIWORD(selection)));
        GUITHREADINFO thread = {};
        // The call fails unless the size is set first; hwndFocus would then stay null and print as
        // "none".
        thread.cbSize = sizeof thread;
        GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread);
        Print("focus", NameOf(form, thread.hwndFocus));
    } else if (command == L"box") {
        const HWND box = FindBox(form);
        // No box is a valid answer, not a failure, hence the 0.
        if (!box) {
            Print("box", "none");
            return 0;
        }
        Print("caption", Text(box));
        Print("owner", GetWindow(box, GW_OWNER) == form ? "window" : "other");
        Print("window", IsWindowEnabled(form) ? "enabled" : "disabled");
        std::string texts, buttons, icon = "none";
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            const std::string kind = ClassOf(child);
            const LONG style = GetWindowLongW(child, GWL_STYLE);
            if (kind == "Button" && (style & WS_VISIBLE))
                buttons += (buttons.empty() ? "" : ",") + Text(child);
            // The static control's type is a number in the masked bits, not a flag, so it is
            // compared whole. An icon control counts only if it holds an icon.
            if (kind == "Static" && (style & SS_TYPEMASK) == SS_ICON &&
                SendMessageW(child, STM_GETICON, 0, 0))
                icon = "shown";
            else if (kind == "Static" && !Text(child).empty())
                texts += Text(child);
        }
        Print("text", texts);
        Print("icon", icon);
        Print("buttons", buttons);
    } else {
        std::fputs("window_probe window|controls|state|box|layout\n", stderr);
        return 2;
    }
    return 0;
}

#include "win32/form1.h"

#include "form/form1layout.h"
#include "form/form1text.h"
#include "platform/text.h"
#include "win32/controls.h"
#include "win32/resources.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace geninst::win32 {
namespace {

constexpr const wchar_t* WindowClass = L"TForm1";
constexpr POINT StoredPosition = {StoredPlace.X, StoredPlace.Y};

enum TFont { Regular8, Bold8, Regular12, Bold12 };

TFont FontOf(const TControlLayout& layout) {
    return static_cast<TFont>((layout.Points == 12 ? Regular12 : Regular8) + (layout.Bold ? 1 : 0));
}

// What the system makes a control of each kind from.
struct TControlClass {
    const wchar_t* Name;
    DWORD Style;
    DWORD ExStyle;
};

TControlClass ClassOf(TControlKind kind) {
    switch (kind) {
    case TControlKind::Image:
        return {L"STATIC", SS_OWNERDRAW, 0};
    case TControlKind::Label:
        return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case TControlKind::Button:
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case TControlKind::Edit:
        return {L"EDIT", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case TControlKind::Memo:
        return {L"EDIT", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_TABSTOP,
                WS_EX_CLIENTEDGE};
    case TControlKind::ComboBox:
        return {L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0};
    }
    return {L"STATIC", 0, 0};
}

// A text of the layout as the controls take it: UTF-16, lines ending in CR LF.
std::wstring ControlText(std::string_view text) {
    std::string lines;
    for (const char c : text) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    return platform::WideText(lines);
}

bool OnMenuBarColour(int id) {
    return id >= FirstControl && id < FirstControl + ControlCount &&
           Form1Controls[static_cast<std::size_t>(id - FirstControl)].OnMenuBarColour;
}

bool IsButton(int id) {
    return id == Button1 || id == Button2 || id == Button3;
}

std::string TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return platform::Utf8Text(text);
}

std::wstring WideTextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The size of `text` on one line in `font`, on `control`'s screen.
SIZE TextSize(HWND control, HFONT font, const std::wstring& text) {
    const HDC dc = GetDC(control);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return {extent.cx, metrics.tmHeight};
}

// Whether the system made `font` from the face `name`, not from a stand-in.
bool HasFace(HFONT font, const wchar_t* name) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return lstrcmpiW(face, name) == 0;
}

} // namespace

POINT FittedPosition(POINT stored, int width, int height, const RECT& available) {
    return {FittedPlace(stored.x, width, available.left, available.right - available.left),
            FittedPlace(stored.y, height, available.top, available.bottom - available.top)};
}

TForm1::TForm1(TWin32Host& host) : Host_(host), Logic_(host, *this) {}

TForm1::~TForm1() {
    if (Window_) DestroyWindow(Window_);
    for (HFONT font : Fonts_)
        if (font) DeleteObject(font);
    if (Banner_) DeleteObject(Banner_);
}

bool TForm1::Create(HINSTANCE instance) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(GENINST_ICON));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(GENINST_ICON),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = WindowClass;
    if (!RegisterClassExW(&windowClass)) return false;

    // The layout is in pixels at 96 dots per inch; at other settings the
    // window, its controls and its fonts grow or shrink in proportion.
    const HDC screen = GetDC(nullptr);
    Dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const int width = Scaled(StoredOuterSize.Width);
    const int height = Scaled(StoredOuterSize.Height);

    // The stored place, as far as the free area of its screen allows.
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(StoredPosition, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const POINT place = FittedPosition(StoredPosition, width, height, monitor.rcWork);

    Banner_ = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(GENINST_BANNER),
                                              IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    Window_ = CreateWindowExW(0, WindowClass, ControlText(Form1Caption).c_str(),
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.x, place.y, width,
                              height, nullptr, nullptr, instance, this);
    if (!Window_) return false;
    CreateControls();
    UpdateScrollBars();
    return true;
}

void TForm1::Show(int showCommand) {
    ShowWindow(Window_, showCommand);
    UpdateWindow(Window_);
    SetFocus(Control(Button1)); // the first in tab order
}

void TForm1::CreateControls() {
    const auto font = [this](int points, bool bold) {
        // "MS Sans Serif" at 8 points is 11 pixels high at 96 dots per inch.
        // Where the system has neither it nor the font it maps it onto, the
        // closest in width that is there, as the layout was measured in it.
        HFONT chosen = nullptr;
        for (const std::string_view name : FontFaces) {
            const std::wstring face = ControlText(name);
            const HFONT candidate =
                CreateFontW(-MulDiv(points, Dpi_, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                            FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str());
            if (!chosen) chosen = candidate; // the system's mapping, whatever else is there
            if (HasFace(candidate, face.c_str()) ||
                (name == FontFaces[0] && HasFace(candidate, L"Microsoft Sans Serif"))) {
                if (candidate != chosen) DeleteObject(chosen);
                return candidate;
            }
            if (candidate != chosen) DeleteObject(candidate);
        }
        return chosen;
    };
    Fonts_[Regular8] = font(8, false);
    Fonts_[Bold8] = font(8, true);
    Fonts_[Regular12] = font(12, false);
    Fonts_[Bold12] = font(12, true);
    SendMessageW(Window_, WM_SETFONT, reinterpret_cast<WPARAM>(Fonts_[Regular8]), FALSE);

    const HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Window_, GWLP_HINSTANCE));
    Covered_ = {};
    for (int id = FirstControl; id < FirstControl + ControlCount; ++id) {
        const TControlLayout& layout = Form1Controls[static_cast<std::size_t>(id - FirstControl)];
        const TControlClass kind = ClassOf(layout.Kind);
        const std::wstring text = ControlText(FaceText(layout));
        int width = Scaled(layout.Width);
        int height = Scaled(layout.Height);
        if (id == ComboBox1) // the closed field and the list of the presets below it
            height += Scaled(ListItemHeight) * static_cast<int>(PresetNames.size()) + 2;
        const HWND control = CreateWindowExW(
            kind.ExStyle, kind.Name, text.c_str(), WS_CHILD | WS_VISIBLE | kind.Style,
            Scaled(layout.Left), Scaled(layout.Top), width, height, Window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        const HFONT controlFont = Fonts_[FontOf(layout)];
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont), FALSE);
        if (layout.Kind == TControlKind::Label) {
            // Labels take the size of their text, on one line.
            const SIZE size = TextSize(control, controlFont, text);
            width = size.cx;
            height = size.cy;
            SetWindowPos(control, nullptr, 0, 0, width, height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (id == ComboBox1) height = Scaled(layout.Height);
        Covered_.cx = std::max<LONG>(Covered_.cx, Scaled(layout.Left) + width);
        Covered_.cy = std::max<LONG>(Covered_.cy, Scaled(layout.Top) + height);
    }

    const HWND combo = Control(ComboBox1);
    for (const std::string_view name : PresetNames)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ControlText(name).c_str()));
    SendMessageW(combo, CB_SETITEMHEIGHT, 0, Scaled(ListItemHeight));
    // The closed field is as high as the stored layout says: the item
    // height of the field plus its frame of three pixels above and below.
    const int fieldHeight = Form1Controls[ComboBox1 - FirstControl].Height;
    SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), Scaled(fieldHeight) - 6);
    SendMessageW(combo, CB_SETCURSEL, 0, 0); // "H1", without running its handler
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    ComboEdit_ = info.hwndItem;
    ComboList_ = info.hwndList;
    SetWindowSubclass(ComboEdit_, ComboEditProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->Window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form) return DefWindowProcW(window, message, wParam, lParam);
    return form->Handle(message, wParam, lParam);
}

LRESULT TForm1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const HWND sender = reinterpret_cast<HWND>(lParam);
        const int notification = HIWORD(wParam);
        if (id == ComboBox1 && notification == CBN_SELCHANGE) ComboBox1Click(sender);
        if (notification == BN_CLICKED) {
            if (id == Button1) Button1Click(sender);
            if (id == Button2) Button2Click(sender);
            if (id == Button3) Button3Click(sender);
        }
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        // Labels 4 to 9 on the menu bar's colour, the others on the window's;
        // the read-only edit boxes ask here too, and keep the colour of edit
        // boxes.
        const HDC dc = reinterpret_cast<HDC>(wParam);
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        const int colour = OnMenuBarColour(id)            ? COLOR_MENUBAR
                           : (id == Edit1 || id == Edit2) ? COLOR_WINDOW
                                                          : COLOR_BTNFACE;
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(colour));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(colour));
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID != Image1) break;
        DrawBanner(*item);
        return TRUE;
    }
    case WM_SIZE:
        UpdateScrollBars();
        return 0;
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_ACTIVATE:
        // The control that had the focus gets it back, after a message box too.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(Window_, focus)) FocusBeforeDeactivation_ = focus;
        } else {
            // A message box gives the focus back itself, before or after
            // the window is active again.
            const HWND focus = GetFocus();
            if (!(focus && IsChild(Window_, focus)))
                SetFocus(FocusBeforeDeactivation_ && IsWindow(FocusBeforeDeactivation_)
                             ? FocusBeforeDeactivation_
                             : Control(Button1));
        }
        return 0;
    case WM_SETTINGCHANGE:
        if (lParam && lstrcmpiW(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0)
            Host_.ReloadRegionalSettings();
        break;
    case WM_DESTROY:
        // Closing the window ends the program, without a question.
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        Window_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(Window_, message, wParam, lParam);
}

bool TForm1::PreTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN || !IsChild(Window_, message.hwnd)) return false;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (message.wParam == VK_TAB && !control && !alt) {
        // The control of the window that holds the focus (the combo box for
        // its text field).
        HWND current = message.hwnd;
        while (GetParent(current) != Window_)
            current = GetParent(current);
        const HWND next = GetNextDlgTabItem(Window_, current, GetKeyState(VK_SHIFT) < 0);
        if (!next) return true;
        SetFocus(next);
        // Text fields entered by Tab show their whole text highlighted.
        if (GetDlgCtrlID(next) == ComboBox1)
            SendMessageW(next, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        else if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessageW(next, EM_SETSEL, 0, -1);
        return true;
    }
    // Enter presses the button that has the focus; no button is the default.
    if (message.wParam == VK_RETURN && IsButton(GetDlgCtrlID(message.hwnd)) && !alt) {
        if ((message.lParam & (1 << 30)) == 0) // not while the key repeats
            SendMessageW(message.hwnd, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

LRESULT CALLBACK TForm1::ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR /*id*/, DWORD_PTR form) {
    return reinterpret_cast<TForm1*>(form)->ComboEdit(edit, message, wParam, lParam);
}

// The text field of ComboBox1. Typing completes inline to the first item
// that begins with the text; Backspace leaves no item selected; leaving the
// field or pressing Enter in it takes no item from the text.
LRESULT TForm1::ComboEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND combo = Control(ComboBox1);
    const bool dropped = SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN && !dropped) return 0;
        break;
    case WM_CHAR: {
        if (wParam == L'\r' && !dropped) return 0;
        const int before = ComboBox1Index();
        const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
        if (wParam == L'\b')
            SelectKeepingText(-1);
        else if (wParam >= L' ' && wParam != 0x7f && GetKeyState(VK_CONTROL) >= 0)
            CompleteTypedText(edit, before);
        return result;
    }
    case WM_KILLFOCUS: {
        const int before = ComboBox1Index();
        const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
        if (ComboBox1Index() != before) SelectKeepingText(before);
        return result;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(edit, ComboEditProc, 1);
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

void TForm1::CompleteTypedText(HWND edit, int indexBefore) {
    const std::wstring typed = WideTextOf(edit);
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (end != typed.size()) return;
    const std::optional<TCompletion> completion =
        geninst::CompleteTypedText(platform::Utf8Text(typed));
    if (!completion) return;
    // The letters as typed, the rest of the name highlighted after them.
    const std::wstring shown = platform::WideText(completion->Text);
    if (shown != typed) SetWindowTextW(edit, shown.c_str());
    SendMessageW(edit, EM_SETSEL, typed.size(), -1);
    SelectKeepingText(completion->Index);
    if (completion->Index != indexBefore) ComboBox1Click(Control(ComboBox1));
}

// The combo box's list holds the selection; selecting there leaves the text
// field as it is, where the combo box's own selecting would rewrite it.
void TForm1::SelectKeepingText(int index) {
    SendMessageW(ComboList_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void TForm1::DrawBanner(const DRAWITEMSTRUCT& item) const {
    const RECT area = item.rcItem;
    FillRect(item.hDC, &area, GetSysColorBrush(COLOR_BTNFACE));
    BITMAP bitmap = {};
    if (!Banner_ || !GetObjectW(Banner_, sizeof bitmap, &bitmap) || !bitmap.bmWidth ||
        !bitmap.bmHeight)
        return;
    // As large as the area allows, its proportions kept, from the top-left.
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    int width = areaWidth;
    int height = MulDiv(bitmap.bmHeight, areaWidth, bitmap.bmWidth);
    if (height > areaHeight) {
        height = areaHeight;
        width = MulDiv(bitmap.bmWidth, areaHeight, bitmap.bmHeight);
    }
    const HDC source = CreateCompatibleDC(item.hDC);
    const HGDIOBJ previous = SelectObject(source, Banner_);
    SetStretchBltMode(item.hDC, HALFTONE);
    SetBrushOrgEx(item.hDC, 0, 0, nullptr);
    StretchBlt(item.hDC, area.left, area.top, width, height, source, 0, 0, bitmap.bmWidth,
               bitmap.bmHeight, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}

// Scroll bars appear when the client area gets smaller than what the
// controls cover; the controls keep their places relative to the layout.
void TForm1::UpdateScrollBars() {
    RECT client = {};
    GetClientRect(Window_, &client);
    const struct {
        int Bar;
        LONG Covered;
        LONG Page;
        LONG* Offset;
    } bars[] = {{SB_HORZ, Covered_.cx, client.right, &ScrollOffset_.x},
                {SB_VERT, Covered_.cy, client.bottom, &ScrollOffset_.y}};
    for (const auto& bar : bars) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMax = bar.Covered - 1;
        info.nPage = static_cast<UINT>(std::max<LONG>(bar.Page, 0));
        info.nPos = *bar.Offset;
        SetScrollInfo(Window_, bar.Bar, &info, TRUE);
        GetScrollInfo(Window_, bar.Bar, &info);
        if (info.nPos != *bar.Offset) {
            const int by = *bar.Offset - info.nPos;
            ScrollWindowEx(Window_, bar.Bar == SB_HORZ ? by : 0, bar.Bar == SB_VERT ? by : 0,
                           nullptr, nullptr, nullptr, nullptr,
                           SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
            *bar.Offset = info.nPos;
        }
    }
}

void TForm1::Scroll(int bar, WORD request) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(Window_, bar, &info);
    int position = info.nPos;
    const int line = Scaled(13);
    switch (request) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(Window_, bar, &info, TRUE);
    GetScrollInfo(Window_, bar, &info); // kept within the range
    LONG& offset = bar == SB_HORZ ? ScrollOffset_.x : ScrollOffset_.y;
    const int by = offset - info.nPos;
    if (by == 0) return;
    ScrollWindowEx(Window_, bar == SB_HORZ ? by : 0, bar == SB_VERT ? by : 0, nullptr, nullptr,
                   nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    offset = info.nPos;
}

// Failures end at the logic's boundary, in the failure box: none unwinds
// through the system's frames of the window procedure.
void TForm1::ComboBox1Click(HWND /*Sender*/) {
    Logic_.ComboBox1Click();
}

void TForm1::Button1Click(HWND /*Sender*/) {
    Logic_.Button1Click();
}

void TForm1::Button2Click(HWND /*Sender*/) {
    Logic_.Button2Click();
}

void TForm1::Button3Click(HWND /*Sender*/) {
    Logic_.Button3Click();
}

std::string TForm1::Edit1Text() const {
    return TextOf(Control(Edit1));
}

std::string TForm1::Edit2Text() const {
    return TextOf(Control(Edit2));
}

void TForm1::SetEdit1Text(const std::string& text) {
    SetWindowTextW(Control(Edit1), platform::WideText(text).c_str());
}

void TForm1::SetEdit2Text(const std::string& text) {
    SetWindowTextW(Control(Edit2), platform::WideText(text).c_str());
}

int TForm1::ComboBox1Index() const {
    return static_cast<int>(SendMessageW(Control(ComboBox1), CB_GETCURSEL, 0, 0));
}

void TForm1::ShowFailureBox(const std::string& text) {
    win32::ShowFailureBox(Window_, text);
}

} // namespace geninst::win32

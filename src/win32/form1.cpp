#include "win32/form1.h"

#include "platform/win_text.h"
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
constexpr POINT StoredPosition = {390, 146};
constexpr SIZE StoredOuterSize = {885, 540}; // frame and caption included

enum TFont { Regular8, Bold8, Regular12, Bold12 };

// One control of the stored layout, in pixels at 96 dots per inch.
struct TControlLayout {
    int Id;
    const wchar_t* Class;
    const wchar_t* Text;
    DWORD Style;
    DWORD ExStyle;
    int Left, Top, Width, Height;
    TFont Font;
};

constexpr DWORD Label = SS_LEFTNOWORDWRAP | SS_NOPREFIX;
constexpr DWORD Button = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD ReadOnlyEdit = ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD Memo = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_TABSTOP;

// In the order of creation, which is the tab order of those with a tab stop.
// The labels take the size of their text; their widths here are those of
// the text in the stored font.
constexpr TControlLayout Layout[] = {
    // clang-format off
    {Image1, L"STATIC", L"", SS_OWNERDRAW, 0, 8, 8, 225, 265, Regular8},
    {Label1, L"STATIC", L"A=", Label, 0, 408, 96, 20, 20, Regular12},
    {Label2, L"STATIC", L"B=", Label, 0, 656, 96, 20, 20, Regular12},
    {Label3, L"STATIC", L"Select instance", Label, 0, 408, 32, 109, 20, Regular12},
    {Label4, L"STATIC", L"No control on solution", Label, 0, 24, 416, 126, 13, Bold8},
    {Label6, L"STATIC", L"Description of solution must be in file Solution.txt", Label, 0, 24, 432, 279, 13, Bold8},
    {Label7, L"STATIC", L"In the solutioin file use .  (point) and not , (coma)", Label, 0, 24, 448, 391, 20, Bold12},
    {Label5, L"STATIC", L"Contact : ", Label, 0, 8, 280, 79, 20, Bold12},
    {Label8, L"STATIC", L"Help : see Geninst on Windows in README.md", Label, 0, 40, 304, 300, 20, Bold12},
    {Label9, L"STATIC", L"Problems : see Troubleshooting in README.md", Label, 0, 40, 328, 300, 20, Bold12},
    {Button1, L"BUTTON", L"Instance representation", Button, 0, 416, 152, 217, 65, Regular12},
    {Edit1, L"EDIT", L"20", ReadOnlyEdit, WS_EX_CLIENTEDGE, 440, 96, 121, 21, Regular8},
    {Edit2, L"EDIT", L"10", ReadOnlyEdit, WS_EX_CLIENTEDGE, 688, 96, 121, 21, Regular8},
    {Memo1, L"EDIT", L"See files into\r\n\\tmp\\ directory\r\n", Memo, WS_EX_CLIENTEDGE, 656, 152, 153, 65, Regular8},
    {Button2, L"BUTTON", L"Instance generation", Button, 0, 416, 224, 217, 65, Regular12},
    {ComboBox1, L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0, 664, 32, 145, 21, Regular8},
    {Memo2, L"EDIT", L"See files into\r\n\\data\\ directory\r\n", Memo, WS_EX_CLIENTEDGE, 656, 224, 153, 65, Regular8},
    {Button3, L"BUTTON", L"Graphical representation of a solution", Button, 0, 464, 400, 345, 81, Bold12},
    // clang-format on
};

constexpr const wchar_t* ComboItems[] = {L"H1", L"H2", L"H3", L"H4", L"H5"};
constexpr int ListItemHeight = 13;

bool OnMenuBarColour(int id) {
    return id == Label4 || id == Label6 || id == Label7 || id == Label5 || id == Label8 ||
           id == Label9;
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

// Whether `item` begins with `typed`, letter case ignored.
bool BeginsWith(const std::wstring& item, const std::wstring& typed) {
    return typed.size() <= item.size() &&
           CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, item.c_str(),
                          static_cast<int>(typed.size()), typed.c_str(),
                          static_cast<int>(typed.size())) == CSTR_EQUAL;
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
    const int width = Scaled(StoredOuterSize.cx);
    const int height = Scaled(StoredOuterSize.cy);

    // The stored place, as far as the free area of its screen allows.
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(StoredPosition, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const POINT place = FittedPosition(StoredPosition, width, height, monitor.rcWork);

    Banner_ = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(GENINST_BANNER),
                                              IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    Window_ = CreateWindowExW(0, WindowClass, Caption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              place.x, place.y, width, height, nullptr, nullptr, instance, this);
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
        const wchar_t* const faces[] = {L"MS Sans Serif", L"DejaVu Sans Condensed",
                                        L"Liberation Sans", L"Arial"};
        HFONT chosen = nullptr;
        for (const wchar_t* face : faces) {
            const HFONT candidate =
                CreateFontW(-MulDiv(points, Dpi_, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                            FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
            if (!chosen) chosen = candidate; // the system's mapping, whatever else is there
            if (HasFace(candidate, face) ||
                (face == faces[0] && HasFace(candidate, L"Microsoft Sans Serif"))) {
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
    for (const TControlLayout& layout : Layout) {
        int width = Scaled(layout.Width);
        int height = Scaled(layout.Height);
        if (layout.Id == ComboBox1) // the closed field and the list of five below it
            height += Scaled(ListItemHeight) * static_cast<int>(std::size(ComboItems)) + 2;
        const HWND control = CreateWindowExW(
            layout.ExStyle, layout.Class, layout.Text, WS_CHILD | WS_VISIBLE | layout.Style,
            Scaled(layout.Left), Scaled(layout.Top), width, height, Window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.Id)), instance, nullptr);
        const HFONT controlFont = Fonts_[layout.Font];
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont), FALSE);
        if (layout.Class == std::wstring_view(L"STATIC") && layout.Id != Image1) {
            // Labels take the size of their text, on one line.
            const HDC dc = GetDC(control);
            const HGDIOBJ previous = SelectObject(dc, controlFont);
            SIZE extent = {};
            GetTextExtentPoint32W(dc, layout.Text, lstrlenW(layout.Text), &extent);
            TEXTMETRICW metrics = {};
            GetTextMetricsW(dc, &metrics);
            SelectObject(dc, previous);
            ReleaseDC(control, dc);
            width = extent.cx;
            height = metrics.tmHeight;
            SetWindowPos(control, nullptr, 0, 0, width, height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (layout.Id == ComboBox1) height = Scaled(layout.Height);
        Covered_.cx = std::max<LONG>(Covered_.cx, Scaled(layout.Left) + width);
        Covered_.cy = std::max<LONG>(Covered_.cy, Scaled(layout.Top) + height);
    }

    const HWND combo = Control(ComboBox1);
    for (const wchar_t* item : ComboItems)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageW(combo, CB_SETITEMHEIGHT, 0, Scaled(ListItemHeight));
    // The closed field is as high as the stored layout says: the item
    // height of the field plus its frame of three pixels above and below.
    SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), Scaled(21) - 6);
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
    if (typed.empty() || end != typed.size()) return;
    for (int index = 0; index < static_cast<int>(std::size(ComboItems)); ++index) {
        const std::wstring item = ComboItems[index];
        if (!BeginsWith(item, typed)) continue;
        // The letters as typed, the rest of the item highlighted after them.
        const std::wstring shown = typed + item.substr(typed.size());
        if (shown != typed) SetWindowTextW(edit, shown.c_str());
        SendMessageW(edit, EM_SETSEL, typed.size(), -1);
        SelectKeepingText(index);
        if (index != indexBefore) ComboBox1Click(Control(ComboBox1));
        return;
    }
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

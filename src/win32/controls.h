// The window's controls: their identifiers and names, for the window and
// for the programs that look at it from outside.
#pragma once

namespace geninst::win32 {

// In the order of creation; the tab order follows it.
enum TControlId : int {
    Image1 = 100,
    Label1,
    Label2,
    Label3,
    Label4,
    Label6,
    Label7,
    Label5,
    Label8,
    Label9,
    Button1,
    Edit1,
    Edit2,
    Memo1,
    Button2,
    ComboBox1,
    Memo2,
    Button3,
};

constexpr int FirstControl = Image1;
constexpr int ControlCount = Button3 - Image1 + 1;

constexpr const wchar_t* ControlNames[ControlCount] = {
    L"Image1", L"Label1", L"Label2",  L"Label3",    L"Label4",  L"Label6",
    L"Label7", L"Label5", L"Label8",  L"Label9",    L"Button1", L"Edit1",
    L"Edit2",  L"Memo1",  L"Button2", L"ComboBox1", L"Memo2",   L"Button3",
};

constexpr const wchar_t* Caption = L"Generate Qe and Fendru's instances";

} // namespace geninst::win32

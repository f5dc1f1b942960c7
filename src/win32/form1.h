// The main window on Windows: the controls of the stored layout made at
// their places, and the handlers run by the form logic on the window as its
// view.
#pragma once

#include "form/form1logic.h"
#include "win32/host.h"

#include <windows.h>

namespace geninst::win32 {

// Where a window of `width` x `height` opens: at `stored` when it fits into
// the `available` area there; otherwise moved the least that makes it fit,
// and to the area's top or left edge where it is larger.
POINT FittedPosition(POINT stored, int width, int height, const RECT& available);

class TForm1 : private TForm1View {
public:
    // The commands run on `host`, which must outlive the window.
    explicit TForm1(TWin32Host& host);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Creates the window and its controls; false when the system refused.
    bool Create(HINSTANCE instance);
    void Show(int showCommand);
    HWND Handle() const { return Window_; }
    // Keys that the window handles before the control that has the focus
    // does (Tab, Enter on a button); true when `message` is done with.
    bool PreTranslate(const MSG& message);

    void ComboBox1Click(HWND Sender);
    void Button1Click(HWND Sender); // instance representation
    void Button2Click(HWND Sender); // instance generation
    void Button3Click(HWND Sender); // solution representation

private:
    std::string Edit1Text() const override;
    std::string Edit2Text() const override;
    void SetEdit1Text(const std::string& text) override;
    void SetEdit2Text(const std::string& text) override;
    int ComboBox1Index() const override;
    void ShowFailureBox(const std::string& text) override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR form);
    LRESULT ComboEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

    void CreateControls();
    int Scaled(int pixels) const { return MulDiv(pixels, Dpi_, 96); }
    HWND Control(int id) const { return GetDlgItem(Window_, id); }
    void CompleteTypedText(HWND edit, int indexBefore);
    void SelectKeepingText(int index);
    void DrawBanner(const DRAWITEMSTRUCT& item) const;
    void UpdateScrollBars();
    void Scroll(int bar, WORD request);

    TWin32Host& Host_;
    TForm1Logic Logic_;
    HWND Window_ = nullptr;
    HWND ComboEdit_ = nullptr;
    HWND ComboList_ = nullptr;
    HWND FocusBeforeDeactivation_ = nullptr;
    HBITMAP Banner_ = nullptr;
    HFONT Fonts_[4] = {}; // 8 pt, 8 pt bold, 12 pt, 12 pt bold
    int Dpi_ = 96;
    SIZE Covered_ = {}; // what the controls cover, from the client area's origin
    POINT ScrollOffset_ = {};
};

} // namespace geninst::win32

// The handlers of the main window, once for every face it has (the Qt
// window, a native one): each face gives a small view of its controls, and
// the handlers run on it and on the host.
#pragma once

#include "platform/host.h"

#include <cstdint>
#include <string>

namespace geninst {

// What the handlers read from and write to the window.
class TForm1View {
public:
    virtual ~TForm1View() = default;

    virtual std::string Edit1Text() const = 0; // A
    virtual std::string Edit2Text() const = 0; // B
    virtual void SetEdit1Text(const std::string& text) = 0;
    virtual void SetEdit2Text(const std::string& text) = 0;
    // The selected item of ComboBox1, -1 when none is.
    virtual int ComboBox1Index() const = 0;
    // The failure box, with `text` as it is to be shown.
    virtual void ShowFailureBox(const std::string& text) = 0;
};

// The four handlers. A failure ends a handler and reaches the failure box
// there; the window then goes on as before. The simple message box is the
// host's, as for the commands.
class TForm1Logic {
public:
    // Both must outlive the logic.
    TForm1Logic(THost& host, TForm1View& view) : Host_(host), View_(view) {}

    void ComboBox1Click(); // the selected preset's A and B into Edit1 and Edit2
    void Button1Click();   // instance representation
    void Button2Click();   // instance generation
    void Button3Click();   // solution representation

private:
    // The preset number of instance generation: 1 to 5, 0 without selection.
    uint8_t PresetNumber() const;
    // B is converted before A, so that B's failure is the one reported; A or
    // B outside 0 to 500 is refused as the point set refuses it.
    struct TValues {
        int32_t A;
        int32_t B;
    };
    TValues Values() const;
    template <class THandler> void Guarded(THandler handler);

    THost& Host_;
    TForm1View& View_;
};

// Where the window goes along one side of the screen's free area, which
// begins at `begin` and is `areaLength` long: at `place` where the window's
// `length` fits, otherwise back from the far edge, and never before the near
// one, so that a window larger than the area begins where the area does.
int FittedPlace(int place, int length, int begin, int areaLength);

} // namespace geninst

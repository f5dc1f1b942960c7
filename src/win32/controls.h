// The window's controls: their identifiers, for the window and for the
// programs that look at it from outside; their names and places are those of
// the stored layout (form/form1layout.h).
#pragma once

#include "form/form1layout.h"

#include <string_view>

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

// The identifiers follow the controls of the stored layout, name by name.
constexpr bool NamedAsInTheLayout() {
    constexpr std::string_view names[ControlCount] = {
        "Image1", "Label1", "Label2",  "Label3",    "Label4",  "Label6",
        "Label7", "Label5", "Label8",  "Label9",    "Button1", "Edit1",
        "Edit2",  "Memo1",  "Button2", "ComboBox1", "Memo2",   "Button3",
    };
    if (Form1Controls.size() != ControlCount) return false;
    for (int index = 0; index < ControlCount; ++index)
        if (Form1Controls[static_cast<std::size_t>(index)].Name != names[index]) return false;
    return true;
}
static_assert(NamedAsInTheLayout());

} // namespace geninst::win32

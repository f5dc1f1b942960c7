// The main window as it is stored: its place, size and caption, its controls
// and their fonts, the presets of its list. Every face of the window makes
// its controls from this, or is held to it by a test (the Qt face's
// form1.ui).
#pragma once

#include "instance/presets.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace geninst {

struct TStoredPoint {
    int X, Y;
};
struct TStoredSize {
    int Width, Height;
};

// In pixels at 96 dots per inch; the size is the outer one, frame and
// caption included.
inline constexpr TStoredPoint StoredPlace{390, 146};
inline constexpr TStoredSize StoredOuterSize{885, 540};

inline constexpr std::string_view Form1Caption = "Generate Qe and Fendru's instances";

// The stored font first, then the faces that come closest to it in width and
// height, for systems that have neither it nor a face they map it onto.
inline constexpr std::array<std::string_view, 6> FontFaces{
    "MS Sans Serif", "DejaVu Sans Condensed", "Liberation Sans", "Arial", "Helvetica",
    "DejaVu Sans"};

enum class TControlKind { Image, Label, Button, Edit, Memo, ComboBox };

// One control of the stored layout, in pixels at 96 dots per inch. Labels
// take the size of their text on one line; their width here is that of the
// text in the stored font. Line ends in texts are "\n".
struct TControlLayout {
    std::string_view Name;
    TControlKind Kind;
    std::string_view Text;
    int Left, Top, Width, Height;
    int Points; // of the stored font
    bool Bold;
    bool OnMenuBarColour = false; // otherwise on the window's colour
    // The Windows face's text, where it differs from Text, the Qt face's:
    // the labels that say where help is name what each face's users have,
    // README.txt in the zip, the manual pages where the program is installed.
    std::string_view WindowsText = {};
};

// The text that the face of this build shows.
constexpr std::string_view FaceText(const TControlLayout& control) {
#ifdef _WIN32
    if (!control.WindowsText.empty()) return control.WindowsText;
#endif
    return control.Text;
}

// In the order of creation, which is the tab order of those that take the
// focus (every kind but images and labels).
inline constexpr std::array<TControlLayout, 18> Form1Controls{{
    // clang-format off
    {"Image1", TControlKind::Image, "", 8, 8, 225, 265, 8, false},
    {"Label1", TControlKind::Label, "A=", 408, 96, 20, 20, 12, false},
    {"Label2", TControlKind::Label, "B=", 656, 96, 20, 20, 12, false},
    {"Label3", TControlKind::Label, "Select instance", 408, 32, 109, 20, 12, false},
    {"Label4", TControlKind::Label, "No control on solution", 24, 416, 126, 13, 8, true, true},
    {"Label6", TControlKind::Label, "Description of solution must be in file Solution.txt", 24, 432, 279, 13, 8, true, true},
    {"Label7", TControlKind::Label, "In the solutioin file use .  (point) and not , (coma)", 24, 448, 391, 20, 12, true, true},
    {"Label5", TControlKind::Label, "Contact : ", 8, 280, 79, 20, 12, true, true},
    {"Label8", TControlKind::Label, "Help : man geninst, or geninst-cli --help", 40, 304, 300, 20, 12, true, true, "Help : see README.txt beside geninst.exe"},
    {"Label9", TControlKind::Label, "Problems : man geninst-cli, EXIT STATUS", 40, 328, 300, 20, 12, true, true, "Problems : see Troubleshooting in README.txt"},
    {"Button1", TControlKind::Button, "Instance representation", 416, 152, 217, 65, 12, false},
    {"Edit1", TControlKind::Edit, "20", 440, 96, 121, 21, 8, false},
    {"Edit2", TControlKind::Edit, "10", 688, 96, 121, 21, 8, false},
    {"Memo1", TControlKind::Memo, "See files into\n\\tmp\\ directory\n", 656, 152, 153, 65, 8, false},
    {"Button2", TControlKind::Button, "Instance generation", 416, 224, 217, 65, 12, false},
    {"ComboBox1", TControlKind::ComboBox, "", 664, 32, 145, 21, 8, false},
    {"Memo2", TControlKind::Memo, "See files into\n\\data\\ directory\n", 656, 224, 153, 65, 8, false},
    {"Button3", TControlKind::Button, "Graphical representation of a solution", 464, 400, 345, 81, 12, true},
    // clang-format on
}};

// The height of one item of ComboBox1's list.
inline constexpr int ListItemHeight = 13;

// The items of ComboBox1: the names of the presets, in their order.
inline constexpr std::array<std::string_view, Presets.size()> PresetNames = [] {
    std::array<std::string_view, Presets.size()> names{};
    for (std::size_t index = 0; index < Presets.size(); ++index)
        names[index] = Presets[index].Name;
    return names;
}();

// The layout of the control named `name`; nullptr when none has that name.
constexpr const TControlLayout* FindControl(std::string_view name) {
    for (const TControlLayout& control : Form1Controls)
        if (control.Name == name) return &control;
    return nullptr;
}

} // namespace geninst

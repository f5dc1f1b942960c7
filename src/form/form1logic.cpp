/*
 * Turns clicks in the main window into commands: a handler reads the controls afresh, converts and
 * checks A and B, and passes them with the host to the command. The handlers run inside one
 * wrapper, so a TFailure from the conversion, the check or the command ends in the failure box.
 */
#include "form/form1logic.h"

#include "base/failures.h"
#include "instance/instancefile.h"
#include "instance/pointset.h"
#include "instance/presets.h"
#include "plot/plotcommands.h"
#include "textfiles/numbertext.h"

#include <algorithm>

namespace geninst {

template <class THandler> void TForm1Logic::Guarded(THandler handler) {
    try {
        handler();
    } catch (const TFailure& failure) {
        View_.ShowFailureBox(FailureBoxText(failure.Message));
    }
}

void TForm1Logic::ComboBox1Click() {
    Guarded([this] {
        const int index = View_.ComboBox1Index();
        // No row for anything else: A and B stay as they are.
        if (index < 0 || index >= static_cast<int>(Presets.size())) return;
        View_.SetEdit1Text(IntegerText(Presets[index].A));
        View_.SetEdit2Text(IntegerText(Presets[index].B));
    });
}

void TForm1Logic::Button1Click() {
    Guarded([this] {
        const TValues values = Values();
        ShowInstance(Host_, values.A, values.B);
    });
}

void TForm1Logic::Button2Click() {
    Guarded([this] {
        // The number comes from the selected row but A and B from the edits, so values changed
        // after the selection still go out under that preset's number.
        const uint8_t preset = PresetNumber();
        const TValues values = Values();
        GenerateInstanceFile(Host_, values.A, values.B, preset);
        Host_.ShowMessage("instances generation achieved... see into \\Data\\");
    });
}

void TForm1Logic::Button3Click() {
    Guarded([this] {
        const TValues values = Values();
        ShowSolution(Host_, values.A, values.B);
    });
}

uint8_t TForm1Logic::PresetNumber() const {
    const int index = View_.ComboBox1Index();
    if (index < 0 || index >= static_cast<int>(Presets.size())) return 0;
    // Row 0 becomes preset 1, which keeps 0 free for no selection.
    return static_cast<uint8_t>(index + 1);
}

TForm1Logic::TValues TForm1Logic::Values() const {
    const int32_t B = TextToInteger(View_.Edit2Text());
    const int32_t A = TextToInteger(View_.Edit1Text());
    CheckInstanceSides(A, B); // for every button, before its command touches a file
    return {A, B};
}

int FittedPlace(int place, int length, int begin, int areaLength) {
    // With begin 0 and areaLength 1000, place 900 and length 300 give 700; length 1200 gives -200,
    // which max lifts to 0.
    return std::max(begin, std::min(place, begin + areaLength - length));
}

} // namespace geninst

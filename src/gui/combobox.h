// The combo box of the presets: its editable text completes inline to the
// first preset whose name begins with it, letter case ignored, keeping the
// letters as typed (the rule of form1text.h).
#pragma once

#include <QComboBox>

namespace geninst {

class TComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr);

signals:
    // The user chose an item: in the list (the selected one again, too),
    // with the arrow keys, or by typing that completes to another item.
    void SelectionChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CompleteTypedText();
    // Makes `index` the selected item (-1 for none) without touching the text.
    void SelectKeepingText(int index);
};

} // namespace geninst

#include "gui/combobox.h"

#include "form/form1text.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace geninst {

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    // The form gives the box its place and size once it is made; marked as
    // sized already, becoming editable computes no size of its own to drop.
    setAttribute(Qt::WA_Resized);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // ours keeps the letters as typed; Qt's would not
    // Qt selects the item that equals the text when the field is left or
    // Enter is pressed in it. Here only a choice in the list, the arrow keys
    // and typing that completes select an item.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    // A choice in the list or an arrow key. Choosing the selected item again
    // reports it again, which rewrites the values already shown.
    connect(this, &QComboBox::activated, this, &TComboBox::SelectionChanged);
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter takes no item from the text, and there is no default button.
        event->ignore();
        return;
    case Qt::Key_Backspace:
        QComboBox::keyPressEvent(event);
        SelectKeepingText(-1);
        return;
    default:
        break;
    }
    const bool typing = !event->text().isEmpty() && event->text().front().isPrint() &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    QComboBox::keyPressEvent(event);
    if (typing) CompleteTypedText();
}

void TComboBox::CompleteTypedText() {
    QLineEdit* edit = lineEdit();
    const QString typed = edit->text();
    if (edit->cursorPosition() != typed.size()) return;
    const std::optional<TCompletion> completion = geninst::CompleteTypedText(typed.toStdString());
    if (!completion) return;
    const bool changed = completion->Index != currentIndex();
    SelectKeepingText(completion->Index);
    edit->setText(QString::fromStdString(completion->Text));
    edit->setSelection(static_cast<int>(typed.size()),
                       static_cast<int>(completion->Text.size()) - static_cast<int>(typed.size()));
    if (changed) emit SelectionChanged(completion->Index);
}

void TComboBox::SelectKeepingText(int index) {
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    setCurrentIndex(index); // replaces the text with the item's
    edit->setText(text);
    edit->setCursorPosition(cursor);
}

} // namespace geninst

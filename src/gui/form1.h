// The main window: a preset, its A and B, and the three commands.
#pragma once

#include "form/form1logic.h"
#include "platform/host.h"
#include "ui_form1.h"

#include <QWidget>

namespace geninst {

// Where a window whose frame has the size `frame` opens: at `stored` when
// the frame fits into the `available` area there; otherwise moved the least
// that makes it fit, and to the area's top or left edge where it is larger.
QPoint FittedPosition(QPoint stored, QSize frame, const QRect& available);

// The controls are the window's fields, made from form1.ui under their own
// names; the handlers are the window's operations, run by the form logic on
// the window as its view.
class TForm1 : public QWidget, public Ui::Form1, private TForm1View {
    Q_OBJECT

public:
    // The commands run on `host`, which must outlive the window.
    explicit TForm1(THost& host, QWidget* parent = nullptr);

    // Writes the selected preset's A and B into Edit1 and Edit2.
    void ComboBox1Click(QObject* Sender);
    void Button1Click(QObject* Sender); // instance representation
    void Button2Click(QObject* Sender); // instance generation
    void Button3Click(QObject* Sender); // solution representation

protected:
    bool event(QEvent* event) override;

private:
    std::string Edit1Text() const override;
    std::string Edit2Text() const override;
    void SetEdit1Text(const std::string& text) override;
    void SetEdit2Text(const std::string& text) override;
    int ComboBox1Index() const override;
    void ShowFailureBox(const std::string& text) override;

    TForm1Logic Logic_;
    const QString Face_; // of the stored font, or the closest there; empty: none
    bool FrameFitted_ = false;
};

} // namespace geninst

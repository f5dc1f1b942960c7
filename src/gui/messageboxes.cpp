#include "gui/messageboxes.h"

#include "gui/application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace geninst {
namespace {

void ShowBox(QMessageBox::Icon icon, const std::string& text) {
    // No parent: the box belongs to the application, centred on the screen,
    // and disables every window of the program while it shows.
    QMessageBox box(icon, ApplicationTitle(), QString::fromUtf8(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setIcon(QIcon()); // "OK" alone, as on every desktop
    // A box of its own is no child of the window, so nothing would give the
    // window back its activation; its focus widget it keeps by itself.
    const QPointer<QWidget> active = QApplication::activeWindow();
    box.exec();
    if (active) active->activateWindow();
}

} // namespace

void ShowSimpleMessage(const std::string& text) {
    ShowBox(QMessageBox::NoIcon, text);
}

void ShowFailureBox(const std::string& text) {
    ShowBox(QMessageBox::Critical, text);
}

} // namespace geninst

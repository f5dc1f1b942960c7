// The smallest Qt Widgets window: one button. What showing any window of
// the toolkit costs on this machine.
#include <QApplication>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QPushButton button("OK");
    button.show();
    return application.exec();
}

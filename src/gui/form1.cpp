#include "gui/form1.h"

#include "form/form1layout.h"
#include "gui/messageboxes.h"
#include "gui/storedimage.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <span>
#include <string_view>

namespace geninst {
namespace {

constexpr QPoint StoredPosition{StoredPlace.X, StoredPlace.Y};
constexpr QSize OuterSize{StoredOuterSize.Width,
                          StoredOuterSize.Height}; // frame and caption included

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The first of the faces that the system has, as Qt names it: the stored
// one, or the closest to it in width and height. Empty when it has none.
QString ChosenFace() {
    const QStringList families = QFontDatabase::families();
    for (std::string_view face : FontFaces) {
        QString name = Text(face);
        for (const QString& family : families) // "Family [Foundry]" where foundries differ
            if (family.compare(name, Qt::CaseInsensitive) == 0 ||
                family.startsWith(name + " [", Qt::CaseInsensitive))
                return name;
    }
    return {};
}

// The layout is in pixels at 96 dots per inch, and so are its fonts: 8 points
// are 11 pixels, 12 points 16. The text then keeps its proportion to the
// controls whatever dpi the system reports; a scaled screen scales both. A
// font in points takes `face` as well, when there is one; false for a font
// in pixels already.
bool Pin(QFont& font, const QString& face) {
    if (font.pointSizeF() <= 0) return false;
    font.setPixelSize(qRound(font.pointSizeF() * 96 / 72));
    if (!face.isEmpty()) font.setFamilies({face});
    return true;
}

// The fonts that controls have of their own, the window's pinned already.
void PinFonts(QWidget* form, const QString& face) {
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        QFont font = widget->font();
        if (Pin(font, face)) widget->setFont(font);
    }
}

// Labels take the size of their text on one line: its bounding box, laid out
// once, where the label's own size hint lays it out three times to find the
// same size (test_form1 holds them equal). The room is QLabel's, ample for a line.
void FitToText(QLabel* label) {
    const QRect room(0, 0, 2000, 2000);
    const int flags = static_cast<int>(label->alignment()); // no wrapping, no mnemonic
    label->resize(label->fontMetrics().boundingRect(room, flags, label->text()).size());
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

} // namespace

QPoint FittedPosition(QPoint stored, QSize frame, const QRect& available) {
    return {FittedPlace(stored.x(), frame.width(), available.x(), available.width()),
            FittedPlace(stored.y(), frame.height(), available.y(), available.height())};
}

TForm1::TForm1(THost& host, QWidget* parent)
    : QWidget(parent), Logic_(host, *this), Face_(ChosenFace()) {
    // The stored font, or the closest in width and height that is there:
    // named at once, so that no font is looked for under a face the system
    // lacks (see event). Where it has none of them, Qt and fontconfig choose.
    if (Face_.isEmpty()) {
        QStringList fallbacks;
        for (std::string_view face : std::span(FontFaces).subspan(1))
            fallbacks << Text(face);
        QFont::insertSubstitutions(Text(FontFaces[0]), fallbacks);
    }
    setupUi(this);
    PinFonts(this, Face_);
    setWindowIcon(QIcon(QPixmap::fromImage(Icon.Image())));
    // The stored place, as far as the screen's free area allows.
    const QScreen* screen = QGuiApplication::screenAt(StoredPosition);
    if (!screen) screen = QGuiApplication::primaryScreen();
    move(screen ? FittedPosition(StoredPosition, OuterSize, screen->availableGeometry())
                : StoredPosition);

    SetBackground(this, palette().color(QPalette::Button));
    const QColor menuBar = QApplication::palette("QMenuBar").color(QPalette::Window);
    for (const TControlLayout& control : Form1Controls) {
        if (control.Kind != TControlKind::Label) continue;
        auto* label = ClientArea->findChild<QLabel*>(Text(control.Name));
        if (!label) continue; // test_form1layout holds form1.ui to the layout
        if (control.OnMenuBarColour) SetBackground(label, menuBar);
        FitToText(label);
    }

    // Stored at the size it is shown: nothing to scale.
    Image1->setPixmap(QPixmap::fromImage(Banner.Image()));

    // The first item is selected as it comes in; the text field shows it.
    for (std::string_view name : PresetNames)
        ComboBox1->addItem(Text(name));
    for (int index = 0; index < ComboBox1->count(); ++index)
        ComboBox1->setItemData(index, QSize(0, ListItemHeight), Qt::SizeHintRole);

    // Scroll bars appear when the window gets smaller than what the controls cover.
    const QRect covered = ClientArea->childrenRect();
    ClientArea->setMinimumSize(covered.right() + 1, covered.bottom() + 1);

    connect(ComboBox1, &TComboBox::SelectionChanged, this, [this] { ComboBox1Click(ComboBox1); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(Button3); });

    Button1->setFocus();
}

// Failures end at the logic's boundary, in the failure box: none unwinds
// through Qt's event loop, whose frames are built without exceptions.
void TForm1::ComboBox1Click(QObject* /*Sender*/) {
    Logic_.ComboBox1Click();
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    Logic_.Button1Click();
}

void TForm1::Button2Click(QObject* /*Sender*/) {
    Logic_.Button2Click();
}

void TForm1::Button3Click(QObject* /*Sender*/) {
    Logic_.Button3Click();
}

std::string TForm1::Edit1Text() const {
    return Edit1->text().toStdString();
}

std::string TForm1::Edit2Text() const {
    return Edit2->text().toStdString();
}

void TForm1::SetEdit1Text(const std::string& text) {
    Edit1->setText(QString::fromStdString(text));
}

void TForm1::SetEdit2Text(const std::string& text) {
    Edit2->setText(QString::fromStdString(text));
}

int TForm1::ComboBox1Index() const {
    return ComboBox1->currentIndex();
}

void TForm1::ShowFailureBox(const std::string& text) {
    geninst::ShowFailureBox(text);
}

bool TForm1::event(QEvent* event) {
    // setupUi gives the window the stored font before it makes the controls:
    // pinned there at once, the controls that inherit it lay out their text
    // in its face and size from the start.
    if (event->type() == QEvent::FontChange) {
        QFont font = this->font();
        if (Pin(font, Face_)) setFont(font);
    }
    // The stored size is the outer one; the frame is known only once the
    // window manager has put it around the window.
    if (!FrameFitted_ && (event->type() == QEvent::Show || event->type() == QEvent::Move) &&
        windowHandle()) {
        const QMargins frame = windowHandle()->frameMargins();
        if (!frame.isNull()) {
            FrameFitted_ = true;
            resize(OuterSize.shrunkBy(frame));
        }
    }
    return QWidget::event(event);
}

} // namespace geninst

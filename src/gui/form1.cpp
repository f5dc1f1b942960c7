#include "gui/form1.h"

#include "gui/messageboxes.h"
#include "instance/instancefile.h"
#include "instance/presets.h"
#include "plot/plotcommands.h"
#include "textfiles/failures.h"
#include "textfiles/numbertext.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

// Resources of a static library are registered by hand, outside any namespace.
static void InitGuiResources() {
    Q_INIT_RESOURCE(resources);
}

namespace geninst {
namespace {

constexpr QPoint StoredPosition{390, 146};
constexpr QSize StoredOuterSize{885, 540}; // frame and caption included

// Where a failure that leaves a handler ends: in the failure box, and the
// window goes on. Qt's own frames are built without exceptions, so a
// failure must not unwind through the event loop itself.
template <class THandler> auto Guarded(THandler handler) {
    return [handler] {
        try {
            handler();
        } catch (const TFailure& failure) {
            ShowFailureBox(failure.Message);
        }
    };
}

// The layout is in pixels at 96 dots per inch, and so are its fonts: 8 points
// are 11 pixels, 12 points 16. The text then keeps its proportion to the
// controls whatever dpi the system reports; a scaled screen scales both.
void PinFontSizes(QWidget* form) {
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    widgets.prepend(form); // first, so that the children inheriting from it follow
    for (QWidget* widget : widgets) {
        QFont font = widget->font();
        if (font.pointSizeF() <= 0) continue; // already in pixels, inherited
        font.setPixelSize(qRound(font.pointSizeF() * 96 / 72));
        widget->setFont(font);
    }
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

} // namespace

QPoint FittedPosition(QPoint stored, QSize frame, const QRect& available) {
    // Along one side: back from the far edge first, then never before the
    // near one, so that a frame larger than the area begins where it does.
    const auto fit = [](int place, int length, int begin, int areaLength) {
        return std::max(begin, std::min(place, begin + areaLength - length));
    };
    return {fit(stored.x(), frame.width(), available.x(), available.width()),
            fit(stored.y(), frame.height(), available.y(), available.height())};
}

TForm1::TForm1(THost& host, QWidget* parent) : QWidget(parent), Host_(host) {
    InitGuiResources();
    // The stored font, or the closest in width and height that is there.
    QFont::insertSubstitutions("MS Sans Serif", {"DejaVu Sans Condensed", "Liberation Sans",
                                                 "Arial", "Helvetica", "DejaVu Sans"});
    setupUi(this);
    PinFontSizes(this);
    setWindowIcon(QIcon(":/geninst/geninst.png"));
    // The stored place, as far as the screen's free area allows.
    const QScreen* screen = QGuiApplication::screenAt(StoredPosition);
    if (!screen) screen = QGuiApplication::primaryScreen();
    move(screen ? FittedPosition(StoredPosition, StoredOuterSize, screen->availableGeometry())
                : StoredPosition);

    SetBackground(this, palette().color(QPalette::Button));
    const QColor menuBar = QApplication::palette("QMenuBar").color(QPalette::Window);
    for (QLabel* label : {Label4, Label6, Label7, Label5, Label8, Label9})
        SetBackground(label, menuBar);
    // Labels take the size of their text, on one line.
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label6, Label7, Label5, Label8, Label9})
        label->adjustSize();

    // Stored uncompressed at the size it is shown: the start then spends
    // nothing on decoding or scaling it.
    const QPixmap banner(":/geninst/banner.bmp");
    Image1->setPixmap(banner.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    for (int index = 0; index < ComboBox1->count(); ++index)
        ComboBox1->setItemData(index, QSize(0, 13), Qt::SizeHintRole);

    // Scroll bars appear when the window gets smaller than what the controls cover.
    const QRect covered = ClientArea->childrenRect();
    ClientArea->setMinimumSize(covered.right() + 1, covered.bottom() + 1);

    connect(ComboBox1, &TComboBox::SelectionChanged, this,
            Guarded([this] { ComboBox1Click(ComboBox1); }));
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(Button1); }));
    connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(Button2); }));
    connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(Button3); }));

    Button1->setFocus();
}

void TForm1::ComboBox1Click(QObject* /*Sender*/) {
    const int index = ComboBox1->currentIndex();
    // No row for anything else: A and B stay as they are.
    if (index < 0 || index >= static_cast<int>(Presets.size())) return;
    Edit1->setText(QString::fromStdString(IntegerText(Presets[index].A)));
    Edit2->setText(QString::fromStdString(IntegerText(Presets[index].B)));
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    const int32_t B = EditValue(Edit2);
    const int32_t A = EditValue(Edit1);
    ShowInstance(Host_, A, B);
}

void TForm1::Button2Click(QObject* /*Sender*/) {
    const uint8_t preset = PresetNumber();
    const int32_t B = EditValue(Edit2);
    const int32_t A = EditValue(Edit1);
    GenerateInstanceFile(Host_, A, B, preset);
    Host_.ShowMessage("instances generation achieved... see into \\Data\\");
}

void TForm1::Button3Click(QObject* /*Sender*/) {
    const int32_t B = EditValue(Edit2);
    const int32_t A = EditValue(Edit1);
    ShowSolution(Host_, A, B);
}

uint8_t TForm1::PresetNumber() const {
    const int index = ComboBox1->currentIndex();
    if (index < 0 || index >= static_cast<int>(Presets.size())) return 0;
    return static_cast<uint8_t>(index + 1);
}

int32_t TForm1::EditValue(const QLineEdit* edit) const {
    return TextToInteger(edit->text().toStdString());
}

bool TForm1::event(QEvent* event) {
    // The stored size is the outer one; the frame is known only once the
    // window manager has put it around the window.
    if (!FrameFitted_ && (event->type() == QEvent::Show || event->type() == QEvent::Move) &&
        windowHandle()) {
        const QMargins frame = windowHandle()->frameMargins();
        if (!frame.isNull()) {
            FrameFitted_ = true;
            resize(StoredOuterSize.shrunkBy(frame));
        }
    }
    return QWidget::event(event);
}

} // namespace geninst

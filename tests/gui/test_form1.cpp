// The main window driven by keyboard and mouse as a user drives it, with the
// real message boxes read and closed by a key. Files live in a fresh program
// folder per test.
#include "form/form1layout.h"
#include "gui/application.h"
#include "gui/form1.h"
#include "gui/qt_host.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace geninst;

namespace {

// Lines 1 to 3 free, then the data lines of H1 to H5.
const std::string SourceData = "free\r\nfree\r\nfree\r\n"
                               "200 -50 40 750.25 3 60 -10 1200 7\r\n"
                               "240 -80 25 980.5 4\r\n"
                               "280 15 -60 1120 5\r\n"
                               "320 -35 -45 860.25 3\r\n"
                               "360 10 20 2100.4 9\r\n";

// The first of the stored font's faces that the system has: the one the
// window's text is in.
QString FirstFaceThere() {
    // QFontInfo tells which font the system really uses for a request. When a face is not
    // installed Qt substitutes another, so the reported family differs from the name asked for and
    // the loop goes on to the next face.
    for (std::string_view face : FontFaces) {
        QString name = QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
        if (QFontInfo(QFont(name)).family() == name) return name;
    }
    // With none of the faces installed the name is empty, and the layout test then leaves out its
    // check of the face.
    return {};
}

const QString Success = "instances generation achieved... see into \\Data\\";

// What was read from a message box while it was still open. The values are copies, so the tests
// can compare them after the box has closed.
struct TSeenBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons;
    Qt::WindowModality Modality = Qt::NonModal;
};

// Runs `action` and closes every message box that shows meanwhile with
// `key`, after reading it.
std::vector<TSeenBox> CloseBoxesDuring(const std::function<void()>& action,
                                       Qt::Key key = Qt::Key_Return) {
    // A modal box holds up `action` until it is closed, so nothing after the press could close it.
    // The timer fires within the box's own event loop, reads the box there and sends the key that
    // lets `action` go on. Boxes are returned in the order they showed.
    std::vector<TSeenBox> seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // No modal widget, or one that is not a message box, gives null here, and the watcher
        // waits for its next tick.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        TSeenBox read{box->windowTitle(), box->text(), box->icon(), {}, box->windowModality()};
        // Qt marks a button's keyboard shortcut with "&" in its text. It is removed so that "&OK"
        // and "OK" compare equal.
        for (QAbstractButton* button : box->buttons())
            read.Buttons << button->text().remove('&');
        // The reading is stored before the key is sent, because the key closes the box.
        seen.push_back(read);
        // A key typed by a user goes to the widget with the focus, usually a button of the box.
        // The box itself takes the key when none of its widgets has the focus.
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, key);
    });
    // The watcher ticks only while an event loop runs. An action that returns at once, without
    // opening a box, is never watched, so a test that must catch a late box waits with qWait
    // inside its action.
    watcher.start(20);
    action();
    return seen;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills the
// table for the test of the same name, which then runs once per row. The helpers below stand under
// plain `private`, so that they are not run as tests.
class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    // Called before each test and before each row of a table, with cleanup() after it, so that no
    // row sees the files, the preset or the focus that another left behind.
    void init();
    void cleanup();

    void StartsWithH1AndFocusOnButton1();
    void ControlsSitWhereTheLayoutPutsThem_data();
    void ControlsSitWhereTheLayoutPutsThem();
    void BannerCaptionIsLegibleAndClearOfTheFigure();
    void ImagesAreTheirFilesAsQtReadsThem();
    void TabVisitsTheControlsInOrder();
    void ScrollBarsOnlyWhenTheWindowIsTooSmall();
    void ChoosingInTheListSetsAAndB_data();
    void ChoosingInTheListSetsAAndB();
    void ArrowKeysChangeThePreset();
    void TypingCompletesCaseInsensitively();
    void BackspaceLeavesNoPresetAndGenerationGetsZero();
    void EditBoxesTakeNoTyping();
    void EnterElsewhereStartsNothing();
    void LeavingTheComboBoxSelectsNothing_data();
    void LeavingTheComboBoxSelectsNothing();
    void GenerationShowsTheSimpleMessage_data();
    void GenerationShowsTheSimpleMessage();
    void FailuresReachTheFailureBox_data();
    void FailuresReachTheFailureBox();
    void PlotThatCannotStartSaysWhy_data();
    void PlotThatCannotStartSaysWhy();
    void BIsConvertedBeforeA_data();
    void BIsConvertedBeforeA();
    void PointSetErrorsShowInTheSimpleBox();
    void SolutionPlotIgnoresThePreset();
    void WindowGoesOnAfterAFailure();
    void LocaleChangeRereadsTheSettings();
    void ProgramFolderProblemShowsOnceAtStart();
    void RuntimeFolderOnlyWhenPrivate_data();
    void RuntimeFolderOnlyWhenPrivate();
    void ApplicationTitleFromTheExecutable_data();
    void ApplicationTitleFromTheExecutable();

private:
    // Goes into the ComboBox1 the way a user does. Arriving by Tab selects the field's text, so
    // the first character typed afterwards replaces "H1" instead of being added to it.
    void FocusComboBoxByTab();
    // Keys for the focus widget, separated by blanks: a character, a key's
    // name (End, Left, Down, Backspace, SelectAll) or "paste:TEXT".
    void Type(const QString& keys);
    void Press(QPushButton* button);
    std::string InstanceFile(const char* name) const { return "Data/" + std::string(name); }

    // Declared in the order of dependence: the host works in the folder of Files_, and the form
    // holds on to the host. Members are destroyed in reverse, the order that cleanup() also
    // follows.
    std::unique_ptr<testing::TTestHost> Files_;
    std::unique_ptr<TQtHost> Host_;
    std::unique_ptr<TForm1> Form_;
};

void TestForm1::init() {
    // A new folder for each run. The steps below build on one another: folder, front end, host,
    // then the form that is given the host.
    Files_ = std::make_unique<testing::TTestHost>();
    // A front end that draws nothing, so that the plots start.
    std::filesystem::create_directories(Files_->PathOf("gnuplot/bin"));
    // The script ends at once with success, so pressing a plot button starts a process but opens
    // no plot window.
    Files_->WriteFile("gnuplot/bin/wgnuplot", "#!/bin/sh\nexit 0\n");
    // A file just written has no execute permission. Without this step the front end could not be
    // started and the plot tests would meet a failure box.
    std::filesystem::permissions(Files_->PathOf("gnuplot/bin/wgnuplot"),
                                 std::filesystem::perms::owner_all);
    Host_ = std::make_unique<TQtHost>(Files_->ProgramFolder());
    Form_ = std::make_unique<TForm1>(*Host_);
    Form_->show();
    // Keyboard focus belongs to the active window. Before the window is active,
    // QApplication::focusWidget() may be null, and the tests send their keys to what it returns.
    QVERIFY(QTest::qWaitForWindowActive(Form_.get()));
}

// The form goes first because it uses the host, and the folder goes last because the host works in
// it.
void TestForm1::cleanup() {
    Form_.reset();
    Host_.reset();
    Files_.reset();
}

void TestForm1::FocusComboBoxByTab() {
    Form_->Button1->setFocus();
    // Five steps from Button1: Edit1, Edit2, Memo1, Button2, ComboBox1. A change in the tab order
    // has to be followed here as well as in TabVisitsTheControlsInOrder.
    for (int step = 0; step < 5; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // A failed check returns from this helper, not from the test that called it. The test is
    // marked as failed but its remaining lines still run.
    QCOMPARE(QApplication::focusWidget(), Form_->ComboBox1);
}

void TestForm1::Type(const QString& keys) {
    // Names for the keys that are not characters. SelectAll is a standard key, so Qt picks the
    // combination that the platform uses for it.
    const std::map<QString, QKeySequence> named{{"End", Qt::Key_End},
                                                {"Left", Qt::Key_Left},
                                                {"Down", Qt::Key_Down},
                                                {"Backspace", Qt::Key_Backspace},
                                                {"SelectAll", QKeySequence::SelectAll}};
    // Blanks separate the keys and empty parts are dropped, so a blank itself cannot be typed or
    // pasted through this helper.
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
        // Looked up again for each key, since a key may move the focus.
        QWidget* target = QApplication::focusWidget();
        if (key.startsWith("paste:")) {
            // The text after the six characters of "paste:" goes through the real clipboard and
            // the platform's paste keys, so the field receives it in one piece and not letter by
            // letter.
            QApplication::clipboard()->setText(key.mid(6));
            QTest::keySequence(target, QKeySequence::Paste);
        } else if (const auto found = named.find(key); found != named.end()) {
            QTest::keySequence(target, found->second);
        } else {
            // What is neither a paste nor a name in the table must be a single character, so a
            // misspelt key name fails here instead of being typed in part.
            QCOMPARE(key.size(), 1);
            QTest::keyClick(target, key.front().toLatin1());
        }
    }
}

// Without a position the click lands in the middle of the button. If the click opens a box, this
// call returns only after the box is closed, so such presses are made inside CloseBoxesDuring.
void TestForm1::Press(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestForm1::StartsWithH1AndFocusOnButton1() {
    QCOMPARE(Form_->windowTitle(), QString("Generate Qe and Fendru's instances"));
    QCOMPARE(Form_->frameGeometry().size(), QSize(885, 540)); // no frame offscreen
    QCOMPARE(Form_->ComboBox1->currentIndex(), 0);
    QCOMPARE(Form_->ComboBox1->currentText(), QString("H1"));
    QCOMPARE(Form_->Edit1->text(), QString("20"));
    QCOMPARE(Form_->Edit2->text(), QString("10"));
    QCOMPARE(QApplication::focusWidget(), Form_->Button1);
    QStringList items;
    // The items are collected by index, so the comparison below covers their number and order as
    // well as their texts.
    for (int index = 0; index < Form_->ComboBox1->count(); ++index)
        items << Form_->ComboBox1->itemText(index);
    QCOMPARE(items, QStringList({"H1", "H2", "H3", "H4", "H5"}));
    QCOMPARE(Form_->Memo1->toPlainText(), QString("See files into\n\\tmp\\ directory\n"));
    QCOMPARE(Form_->Memo2->toPlainText(), QString("See files into\n\\data\\ directory\n"));
}

void TestForm1::ControlsSitWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place"); // labels: width and height 0, they take their text's
    QTest::addColumn<int>("pixels");  // character height of the font
    QTest::addColumn<bool>("bold");
    // The stored layout that every face is held to. Its fonts are in points;
    // the window shows them in pixels at 96 dots per inch.
    const std::map<int, int> pixelsOfPoints{{8, 11}, {12, 16}};
    // A point is 1/72 inch, so at 96 dots per inch 8 points are 10.67 pixels, rounded to 11, and
    // 12 points are exactly 16. Another size in the layout makes at() throw until it is added to
    // the map.
    for (const TControlLayout& control : Form1Controls) {
        const QString name = QString::fromUtf8(control.Name.data(), control.Name.size());
        const bool label = control.Kind == TControlKind::Label;
        QTest::newRow(qPrintable(name))
            << name
            << QRect(control.Left, control.Top, label ? 0 : control.Width,
                     label ? 0 : control.Height)
            << pixelsOfPoints.at(control.Points) << control.Bold;
    }
}

void TestForm1::ControlsSitWhereTheLayoutPutsThem() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    // Found by object name, so each control must carry the name that the layout gives it.
    auto* control = Form_->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), Form_->ClientArea);
    // pos() is relative to the parent, so the layout's numbers can be compared directly only
    // because ClientArea, checked above, is that parent.
    QCOMPARE(control->pos(), place.topLeft());
    QCOMPARE(control->font().pixelSize(), pixels);
    QCOMPARE(control->font().bold(), bold);
    if (const QString face = FirstFaceThere(); !face.isEmpty())
        QCOMPARE(QFontInfo(control->font()).family(), face);
    // A width of 0 in the table marks a label, whose size comes from its text and the font in use.
    if (place.width() > 0) {
        QCOMPARE(control->size(), place.size());
    } else {
        // On one line, the whole text shown, and clear of every other control.
        auto* label = qobject_cast<QLabel*>(control);
        QVERIFY(label);
        QCOMPARE(label->size(), label->sizeHint());
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        // Less than two lines high means that the text has not wrapped.
        QVERIFY(label->height() < 2 * label->fontMetrics().height());
        // Direct children only: a combo box or memo has inner widgets whose geometry is relative
        // to their own parent and cannot be compared with the label's.
        for (QWidget* other : Form_->ClientArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != label)
                QVERIFY2(!label->geometry().intersects(other->geometry()),
                         qPrintable(other->objectName()));
    }
}

void TestForm1::BannerCaptionIsLegibleAndClearOfTheFigure() {
    const QImage banner = Form_->Image1->pixmap().toImage();
    QCOMPARE(banner.size(), QSize(225, 265)); // shown as stored
    // The caption's ink is grey to black; the figure's points are coloured.
    const auto saturation = [](const QColor& c) {
        // The distance between the strongest and weakest channel: 0 for a pure grey, 255 for a
        // pure red.
        return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
    };
    // Ink and point divide at a saturation of 60, so a pixel is never both. A light pixel, such as
    // grey 220, is neither and counts as background.
    const auto ink = [&](const QColor& c) { return qGray(c.rgb()) < 170 && saturation(c) < 60; };
    const auto point = [&](const QColor& c) { return qGray(c.rgb()) < 200 && saturation(c) >= 60; };
    // Tells whether at least one pixel in row y passes the test. It is used with both `ink` and
    // `point`.
    const auto rowHas = [&](int y, auto test) {
        for (int x = 0; x < banner.width(); ++x)
            if (test(banner.pixelColor(x, y))) return true;
        return false;
    };
    // The caption starts at the first row with ink. With no ink in the picture, `top` ends at the
    // banner's height and the check for `top < 20` fails.
    int top = 0;
    while (top < banner.height() && !rowHas(top, ink))
        ++top;
    int bottom = top;
    int darkest = 255;
    // The caption is the unbroken run of rows with ink, so `bottom` is the first row after it and
    // `bottom - top` its height. The darkest ink pixel is kept on the way, because the soft edges
    // of letters say nothing about legibility.
    for (; bottom < banner.height() && rowHas(bottom, ink); ++bottom)
        for (int x = 0; x < banner.width(); ++x)
            if (ink(banner.pixelColor(x, bottom)))
                darkest = std::min(darkest, qGray(banner.pixelColor(x, bottom).rgb()));
    QVERIFY2(top < 20, "the caption at the top");
    QVERIFY2(bottom - top >= 11, qPrintable(QString("caption %1 pixels high").arg(bottom - top)));
    // At least one pixel must be clearly dark. The limit is stricter than the 170 that counts as
    // ink, so a caption in pale grey is found but fails here.
    QVERIFY2(darkest < 90, qPrintable(QString("caption ink no darker than grey %1").arg(darkest)));
    // No point of the figure beside the caption or within 4 rows below it.
    for (int y = 0; y < bottom + 4; ++y)
        QVERIFY2(!rowHas(y, point), qPrintable(QString("a point in row %1").arg(y)));
}

void TestForm1::ImagesAreTheirFilesAsQtReadsThem() {
    // Decoded at build time, shown as the files themselves would show.
    const QString resources = GENINST_SOURCE_DIR "/src/gui/resources/";
    // Both sides go through a QPixmap and back to an image, so they are compared pixel by pixel in
    // the form the screen would get.
    QCOMPARE(Form_->Image1->pixmap().toImage(), QPixmap(resources + "banner.bmp").toImage());
    const QIcon icon = Form_->windowIcon();
    // The icon holds exactly one size, so asking for 48 below returns the stored picture and not a
    // scaled one.
    QCOMPARE(icon.availableSizes(), QList<QSize>({QSize(48, 48)}));
    QCOMPARE(icon.pixmap(48).toImage(), QPixmap(resources + "geninst-48.png").toImage());
}

void TestForm1::TabVisitsTheControlsInOrder() {
    QStringList visited;
    // Eight controls and a ninth step, which shows that Tab wraps round to Button1. The name is
    // noted before the key is sent, so the list begins with the control that has the focus at the
    // start.
    for (int step = 0; step < 9; ++step) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, QStringList({"Button1", "Edit1", "Edit2", "Memo1", "Button2", "ComboBox1",
                                   "Memo2", "Button3", "Button1"}));
}

void TestForm1::ScrollBarsOnlyWhenTheWindowIsTooSmall() {
    QScrollBar* across = Form_->ScrollBox->horizontalScrollBar();
    QScrollBar* down = Form_->ScrollBox->verticalScrollBar();
    QVERIFY(!across->isVisible() && !down->isVisible());

    // Button3 reaches to 464 + 345 = 809 across and 400 + 81 = 481 down, so a window of 500 by 300
    // needs both bars.
    Form_->resize(500, 300);
    // The bars appear when the resize has been processed by the event loop, so the check is
    // repeated until it holds or times out.
    QTRY_VERIFY(across->isVisible() && down->isVisible());
    // The controls keep their place and size in the client area: a small window scrolls and does
    // not squeeze them.
    QCOMPARE(Form_->Button3->geometry(), QRect(464, 400, 345, 81));
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    // Scrolled to the end, the far corner of Button3 is in view.
    const QPoint corner = Form_->Button3->mapTo(Form_->ScrollBox->viewport(), QPoint(344, 80));
    QVERIFY(Form_->ScrollBox->viewport()->rect().contains(corner));

    Form_->resize(1200, 800);
    QTRY_VERIFY(!across->isVisible() && !down->isVisible());
    QCOMPARE(Form_->Button3->geometry(), QRect(464, 400, 345, 81));
}

void TestForm1::ChoosingInTheListSetsAAndB_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("A");
    QTest::addColumn<QString>("B");
    QTest::newRow("H1") << 0 << "20"
                        << "10";
    QTest::newRow("H2") << 1 << "40"
                        << "6";
    QTest::newRow("H3") << 2 << "28"
                        << "10";
    QTest::newRow("H4") << 3 << "40"
                        << "8";
    QTest::newRow("H5") << 4 << "36"
                        << "10";
}

void TestForm1::ChoosingInTheListSetsAAndB() {
    QFETCH(int, row);
    QFETCH(QString, A);
    QFETCH(QString, B);
    // Start from another preset, so that every row is a change.
    Form_->ComboBox1->setCurrentIndex(row == 4 ? 0 : 4);
    // A mark that no preset holds shows that both boxes are really written. H5 and H1 both have B
    // = 10, so going from one to the other would look right in Edit2 even if nothing had set it.
    Form_->Edit1->setText("-");
    Form_->Edit2->setText("-");

    Form_->ComboBox1->showPopup();
    QAbstractItemView* list = Form_->ComboBox1->view();
    QTRY_VERIFY(list->isVisible());
    QTest::qWait(QApplication::doubleClickInterval() + 50); // the list ignores a hasty release
    const QModelIndex item = list->model()->index(row, 0);
    // visualRect() is given in the coordinates of the list's viewport, so the click has to go to
    // the viewport and not to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());

    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(Form_->ComboBox1->currentIndex(), row);
    QCOMPARE(Form_->ComboBox1->currentText(), QString("H%1").arg(row + 1));
    QCOMPARE(Form_->Edit1->text(), A);
    QCOMPARE(Form_->Edit2->text(), B);
}

void TestForm1::ArrowKeysChangeThePreset() {
    FocusComboBoxByTab();
    // With the list closed, each Down takes the next preset at once: H2 here, then H3, H4 and H5
    // with the three keys below.
    QTest::keyClick(Form_->ComboBox1, Qt::Key_Down);
    QCOMPARE(Form_->ComboBox1->currentText(), QString("H2"));
    QCOMPARE(Form_->Edit1->text() + " " + Form_->Edit2->text(), QString("40 6"));
    QTest::keyClick(Form_->ComboBox1, Qt::Key_Down);
    QTest::keyClick(Form_->ComboBox1, Qt::Key_Down);
    QTest::keyClick(Form_->ComboBox1, Qt::Key_Down);
    QCOMPARE(Form_->Edit1->text() + " " + Form_->Edit2->text(), QString("36 10"));
    QTest::keyClick(Form_->ComboBox1, Qt::Key_Up);
    QCOMPARE(Form_->ComboBox1->currentIndex(), 3);
    QCOMPARE(Form_->Edit1->text() + " " + Form_->Edit2->text(), QString("40 8"));
}

void TestForm1::TypingCompletesCaseInsensitively() {
    FocusComboBoxByTab();
    QLineEdit* field = Form_->ComboBox1->lineEdit();
    // Tabbing in has selected the whole text, which is why the first letter replaces it.
    QCOMPARE(field->selectedText(), QString("H1"));

    // The "h" replaces "H1" and is completed to "h1", the first preset that begins with it. The
    // letter stays as typed and the added "1" is selected, so that the next character overwrites
    // it.
    QTest::keyClick(Form_->ComboBox1, 'h');
    QCOMPARE(field->text(), QString("h1"));
    QCOMPARE(field->selectedText(), QString("1"));
    QCOMPARE(Form_->ComboBox1->currentIndex(), 0);

    // The "3" replaces the selected "1", giving "h3", and the boxes change to the values of H3.
    QTest::keyClick(Form_->ComboBox1, '3');
    QCOMPARE(field->text(), QString("h3"));
    QCOMPARE(Form_->ComboBox1->currentIndex(), 2);
    QCOMPARE(Form_->Edit1->text(), QString("28"));
    QCOMPARE(Form_->Edit2->text(), QString("10"));

    // A text that begins no item leaves the selection and the values.
    QTest::keyClick(Form_->ComboBox1, 'x');
    QCOMPARE(field->text(), QString("h3x"));
    QCOMPARE(Form_->ComboBox1->currentIndex(), 2);
    QCOMPARE(Form_->Edit1->text(), QString("28"));
}

void TestForm1::BackspaceLeavesNoPresetAndGenerationGetsZero() {
    Files_->WriteFile("Data/Data_From_Fendru.txt", SourceData);
    FocusComboBoxByTab();
    QTest::keyClick(Form_->ComboBox1, 'h');
    QTest::keyClick(Form_->ComboBox1, '3');
    // Deleting does not complete. The "h" that is left would match H1 if typed, but here it leaves
    // no item selected, while A and B keep the values of H3.
    QTest::keyClick(Form_->ComboBox1, Qt::Key_Backspace);
    QCOMPARE(Form_->ComboBox1->currentIndex(), -1);
    QCOMPARE(Form_->ComboBox1->lineEdit()->text(), QString("h"));
    QCOMPARE(Form_->Edit1->text(), QString("28"));
    QCOMPARE(Form_->Edit2->text(), QString("10"));

    // Generation takes A and B from the boxes and the preset number from the selected index plus
    // one. With index -1 the number is 0, so the file is named Fendru_H_0 with the 28 and 10 still
    // shown.
    const auto boxes = CloseBoxesDuring([&] { Press(Form_->Button2); });
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].Text, Success);
    QVERIFY(!Files_->Exists(InstanceFile("Fendru_H_3_Instance_28_10.txt")));
    const std::string written = Files_->ReadFile(InstanceFile("Fendru_H_0_Instance_28_10.txt"));
    // The data line of H1, and no reference value after the two zeros.
    QVERIFY(written.find("\r\n200 2 999999 0 0 \r\n3 -50 40 750.25\r\n") != std::string::npos);
}

void TestForm1::EditBoxesTakeNoTyping() {
    // A text different from the box's, so that a paste that got through would show, and so that
    // the copy at the end can be told from what was there before.
    QApplication::clipboard()->setText("99");
    QTest::keyClick(Form_->Button1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form_->Edit1);
    QTest::keyClick(Form_->Edit1, '5');
    // Paste, both deleting keys and a cut of the whole text are tried in turn, and the box must
    // still show "20" after them.
    QTest::keyClick(Form_->Edit1, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(Form_->Edit1, Qt::Key_Backspace);
    QTest::keyClick(Form_->Edit1, Qt::Key_Delete);
    QTest::keyClick(Form_->Edit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Form_->Edit1, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(Form_->Edit1->text(), QString("20"));
    // Refusing changes does not stop selecting and copying: the clipboard goes from "99" to "20".
    QTest::keyClick(Form_->Edit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Form_->Edit1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("20"));
}

void TestForm1::EnterElsewhereStartsNothing() {
    Files_->WriteFile("Data/Data_From_Fendru.txt", SourceData);
    // The source file is in place, so a generation started by mistake would succeed and be noticed
    // by its box and its instance file.
    const auto boxes = CloseBoxesDuring([&] {
        for (QWidget* control :
             std::initializer_list<QWidget*>{Form_->Edit1, Form_->Edit2, Form_->ComboBox1}) {
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Return);
        }
        // Gives the watcher, which ticks every 20 ms, an event loop to run in, so that a box
        // opened late would still be seen.
        QTest::qWait(100);
    });
    QCOMPARE(boxes.size(), std::size_t{0});
    QVERIFY(!Files_->Exists(InstanceFile("Fendru_H_1_Instance_20_10.txt")));
    QCOMPARE(Form_->ComboBox1->currentText(), QString("H1"));
}

void TestForm1::LeavingTheComboBoxSelectsNothing_data() {
    QTest::addColumn<QString>("keys"); // typed after tabbing in, "H1" selected
    QTest::addColumn<QString>("text"); // what the field then shows
    QTest::addColumn<int>("index");    // and the selected item
    QTest::addColumn<QString>("A");
    QTest::addColumn<QString>("B");
    QTest::addColumn<QString>("leave"); // Tab, Enter, a click on a control
    // Each entry is typed into a field with "H1" selected. "H 2 End 4 Left Backspace" gives H1,
    // H2, then H24, which matches nothing and leaves index 1; Left steps before the 4 and
    // Backspace removes the 2. The field shows "H4" with index -1, and the boxes keep 40 and 6
    // from H2.
    const struct {
        const char* Name;
        const char* Keys;
        const char* Text;
        int Index;
        const char* A;
        const char* B;
    } texts[] = {
        // Equal to an item, in either case of letters, with no item selected.
        {"H4 after editing H24", "H 2 End 4 Left Backspace", "H4", -1, "40", "6"},
        {"h4 after editing h24", "h 2 End 4 Left Backspace", "h4", -1, "40", "6"},
        {"H2 after H2x", "H 2 x Backspace", "H2", -1, "40", "6"},
        // Equal to another item than the selected one.
        {"H5 pasted over H2", "Down SelectAll paste:H5", "H5", 1, "40", "6"},
        {"h1 pasted over H2", "Down SelectAll paste:h1", "h1", 1, "40", "6"},
        // The beginning of an item, and of none.
        {"h after h3", "h 3 Backspace", "h", -1, "28", "10"},
        {"H2x", "H 2 x", "H2x", 1, "40", "6"},
        {"x", "x", "x", 0, "20", "10"},
    };
    // Eight texts with six ways of leaving make 48 rows. The way of leaving is part of the row's
    // name, so a failure tells which pair it was.
    for (const auto& text : texts)
        for (const char* leave : {"Tab", "Enter", "Button1", "Button2", "Button3", "Memo2"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(text.Name, leave)))
                << text.Keys << text.Text << text.Index << text.A << text.B << leave;
}

void TestForm1::LeavingTheComboBoxSelectsNothing() {
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QString, A);
    QFETCH(QString, B);
    QFETCH(QString, leave);
    // Both input files are there, so the three buttons can do their work and the check is about
    // the values they were given.
    Files_->WriteFile("Data/Data_From_Fendru.txt", SourceData);
    Files_->WriteFile("Solution/Solution.txt", "1.5 2\r\n3 4\r\n");
    FocusComboBoxByTab();
    Type(keys);
    QCOMPARE(Form_->ComboBox1->lineEdit()->text(), text);
    QCOMPARE(Form_->ComboBox1->currentIndex(), index);
    QCOMPARE(Form_->Edit1->text() + " " + Form_->Edit2->text(), A + " " + B);

    // "Tab" and "Enter" name no control, so the pointer is null and the key is sent to the combo
    // box. For the other ways the control of that name is clicked.
    auto* control = Form_->findChild<QWidget*>(leave);
    const auto boxes = CloseBoxesDuring([&] {
        if (control)
            QTest::mouseClick(control, Qt::LeftButton);
        else
            QTest::keyClick(Form_->ComboBox1, leave == "Tab" ? Qt::Key_Tab : Qt::Key_Return);
    });
    if (control) QTRY_COMPARE(QApplication::focusWidget(), control); // the field was left
    // Index, text and values must be the same as before leaving: a text equal to an item, such as
    // "H4", does not select that item when the focus goes.
    QCOMPARE(Form_->ComboBox1->currentIndex(), index);
    QCOMPARE(Form_->ComboBox1->lineEdit()->text(), text);
    QCOMPARE(Form_->Edit1->text() + " " + Form_->Edit2->text(), A + " " + B);

    // What the commands were given: the values shown, and the preset number
    // of the item that stayed selected (0 for none).
    const QString values = "A=" + A + " B=" + B;
    if (leave == "Button2") {
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].Text, Success);
        // The preset number is the index plus one: -1 gives Fendru_H_0 and 1 gives Fendru_H_2,
        // even where the field shows "H5" pasted over H2.
        const QString file = QString("Fendru_H_%1_Instance_%2_%3.txt").arg(index + 1).arg(A, B);
        QVERIFY2(Files_->Exists(InstanceFile(qPrintable(file))), qPrintable(file));
    } else if (leave == "Button1" || leave == "Button3") {
        QCOMPARE(boxes.size(), std::size_t{0});
        // A plot's command file carries the values as text, for example "A=40 B=6", so it shows
        // what the button was given.
        QVERIFY(Files_->ReadFile("tmp/genere.plt").find(values.toStdString()) != std::string::npos);
    } else {
        QCOMPARE(boxes.size(), std::size_t{0});
        QVERIFY(!Files_->Exists("tmp/genere.plt"));
    }
}

void TestForm1::ProgramFolderProblemShowsOnceAtStart() {
    // As a start finds it with a file in the per-user folder's place.
    const std::string problem = "/home/me/.local/share/geninst: Not a directory";
    std::vector<TSeenBox> boxes = CloseBoxesDuring([&] {
        // The last field is the reason why the user's own folder cannot be used. A box is due when
        // it is not empty.
        TellProgramFolderProblem({Files_->ProgramFolder(), false, problem}, *Host_);
        // Keeps the event loop running long enough for the box to show and be closed, and for a
        // second one to be noticed if there were one.
        QTest::qWait(300);
    });
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].Text, QString::fromStdString("cannot use your program folder: " + problem));
    QCOMPARE(boxes[0].Title, ApplicationTitle());
    QCOMPARE(boxes[0].Icon, QMessageBox::NoIcon);
    QCOMPARE(boxes[0].Buttons, QStringList({"OK"}));
    QCOMPARE(boxes[0].Modality, Qt::ApplicationModal);
    QVERIFY(Form_->isVisible());

    // A folder in use, or one made just now, is nothing to tell.
    boxes = CloseBoxesDuring([&] {
        // The two calls differ in the flag alone. With an empty reason neither value of it leads
        // to a box.
        TellProgramFolderProblem({Files_->ProgramFolder(), false, {}}, *Host_);
        TellProgramFolderProblem({Files_->ProgramFolder(), true, {}}, *Host_);
        QTest::qWait(300);
    });
    QCOMPARE(boxes.size(), std::size_t{0});
}

void TestForm1::GenerationShowsTheSimpleMessage_data() {
    QTest::addColumn<QString>("press"); // how Button2 is pressed
    QTest::addColumn<int>("close");     // the key that closes the box
    // The three rows pair the ways of pressing the button with the ways of closing the box.
    // Key_Return is the main Enter key and Key_Enter the one on the number pad.
    QTest::newRow("click, Enter") << "click" << int(Qt::Key_Return);
    QTest::newRow("Space, Escape") << "space" << int(Qt::Key_Escape);
    QTest::newRow("Enter, Enter") << "enter" << int(Qt::Key_Enter);
}

void TestForm1::GenerationShowsTheSimpleMessage() {
    QFETCH(QString, press);
    QFETCH(int, close);
    Files_->WriteFile("Data/Data_From_Fendru.txt", SourceData);
    const auto boxes = CloseBoxesDuring(
        [&] {
            if (press == "click") {
                Press(Form_->Button2);
            } else {
                Form_->Button2->setFocus();
                // The key goes to the button, which has been given the focus first, as a keyboard
                // user would have it.
                QTest::keyClick(Form_->Button2, press == "space" ? Qt::Key_Space : Qt::Key_Return);
            }
        },
        Qt::Key(close));
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].Title, ApplicationTitle());
    QCOMPARE(boxes[0].Text, Success);
    QCOMPARE(boxes[0].Icon, QMessageBox::NoIcon);
    QCOMPARE(boxes[0].Buttons, QStringList({"OK"}));
    QCOMPARE(boxes[0].Modality, Qt::ApplicationModal);
    QVERIFY(Files_->Exists(InstanceFile("Fendru_H_1_Instance_20_10.txt")));
}

void TestForm1::FailuresReachTheFailureBox_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("remove"); // made missing in the program folder
    QTest::addColumn<QString>("text");
    // A missing file and a missing folder are told apart: "Fichier introuvable." when the file is
    // not there, "Nom de fichier incorrect." when its folder is not.
    QTest::newRow("generation, no source") << "Button2"
                                           << "Data/Data_From_Fendru.txt"
                                           << "Fichier introuvable.";
    QTest::newRow("generation, no Data") << "Button2"
                                         << "Data"
                                         << "Nom de fichier incorrect.";
    QTest::newRow("instance plot, no tmp") << "Button1"
                                           << "tmp"
                                           << "Nom de fichier incorrect.";
    QTest::newRow("solution plot, no solution") << "Button3"
                                                << "Solution/Solution.txt"
                                                << "Fichier introuvable.";
}

void TestForm1::FailuresReachTheFailureBox() {
    QFETCH(QString, button);
    QFETCH(QString, remove);
    QFETCH(QString, text);
    // All the input is written first and one item taken away afterwards, so the missing item is
    // the one cause of the failure.
    Files_->WriteFile("Data/Data_From_Fendru.txt", SourceData);
    Files_->WriteFile("Solution/Solution.txt", "1.5 2\r\n3 4\r\n");
    // remove_all takes a single file as well as a folder with its contents, so the table can name
    // either.
    std::filesystem::remove_all(Files_->PathOf(remove.toStdString()));

    auto* pressed = Form_->findChild<QPushButton*>(button);
    const auto boxes = CloseBoxesDuring([&] { Press(pressed); });
    QCOMPARE(boxes.size(), std::size_t{1}); // and no success message after it
    QCOMPARE(boxes[0].Title, ApplicationTitle());
    QCOMPARE(boxes[0].Text, text);
    QCOMPARE(boxes[0].Icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].Buttons, QStringList({"OK"}));
    QCOMPARE(boxes[0].Modality, Qt::ApplicationModal);
    QVERIFY(!Files_->Exists(InstanceFile("Fendru_H_1_Instance_20_10.txt")));
}

void TestForm1::PlotThatCannotStartSaysWhy_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("frontEnd");
    QTest::addColumn<QString>("text"); // %f the program folder, %p the empty PATH
    // The message is expected in French with the system's own reason at its end. Nothing stands
    // between %f and "gnuplot", since the program folder's path ends with a slash.
    QTest::newRow("instance plot, no front end")
        << "Button1" << false
        << "Impossible de lancer %fgnuplot/bin/wgnuplot : No such file or directory.";
    QTest::newRow("solution plot, no gnuplot")
        << "Button3" << true
        << "Geninst found no gnuplot on PATH=%p: install gnuplot 5 on PATH (Debian: apt-get "
           "install gnuplot-qt on a desktop, which also shows the plot on screen, or gnuplot-nox "
           "on a server, for the pictures alone)";
}

void TestForm1::PlotThatCannotStartSaysWhy() {
    QFETCH(QString, button);
    QFETCH(bool, frontEnd);
    QFETCH(QString, text);
    Files_->WriteFile("Solution/Solution.txt", "1.5 2\r\n3 4\r\n");
    if (!frontEnd) std::filesystem::remove(Files_->PathOf("gnuplot/bin/wgnuplot"));
    // An empty folder as the whole PATH makes sure that no gnuplot is found, even where one is
    // installed.
    testing::TTempFolder emptyPath;
    const QByteArray path = qgetenv("PATH");
    if (frontEnd) qputenv("PATH", QByteArray::fromStdString(emptyPath.Path()));
    const auto boxes = CloseBoxesDuring([&] { Press(Form_->findChild<QPushButton*>(button)); });
    // Put back before the first check, because a failed QCOMPARE leaves the function at once and
    // the following tests would run with the empty PATH.
    qputenv("PATH", path);
    QCOMPARE(boxes.size(), std::size_t{1});
    text.replace("%f", QString::fromStdString(Files_->ProgramFolder()));
    text.replace("%p", QString::fromStdString(emptyPath.Path()));
    QCOMPARE(boxes[0].Text, text);
    QCOMPARE(boxes[0].Icon, QMessageBox::Critical);
    // The plot's files are written all the same.
    QVERIFY(Files_->ReadFile("tmp/genere.plt").ends_with("\"Press OK when ready\"\r\n"));
}

void TestForm1::BIsConvertedBeforeA_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("instance plot") << "Button1";
    QTest::newRow("generation") << "Button2";
    QTest::newRow("solution plot") << "Button3";
}

void TestForm1::BIsConvertedBeforeA() {
    QFETCH(QString, button);
    // Both texts bad: the failure reported is B's.
    Form_->Edit1->setText("x");
    // The blanks alone make this text bad: the number is not trimmed, and the message quotes it
    // with them. Setting the text from code works although the box takes no typing.
    Form_->Edit2->setText(" 12 ");
    const auto boxes = CloseBoxesDuring([&] { Press(Form_->findChild<QPushButton*>(button)); });
    // One box means that the work stops at the first text that cannot be converted, so the "x" in
    // A is never reported.
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].Text, QString::fromUtf8("' 12 ' n'est pas une valeur entière correcte."));
    QCOMPARE(boxes[0].Icon, QMessageBox::Critical);
}

void TestForm1::PointSetErrorsShowInTheSimpleBox() {
    // Never a preset's values: 11 circles reach a radius of 330.
    Files_->WriteFile("Data/Data_From_Fendru.txt", SourceData);
    Form_->Edit1->setText("4");
    Form_->Edit2->setText("11");
    const auto boxes = CloseBoxesDuring([&] { Press(Form_->Button2); });
    // How many "error" boxes come is left open. What is fixed is that the first is an error in the
    // plain box, that success is still reported last, and that the file is written.
    QVERIFY(boxes.size() >= 2);
    QCOMPARE(boxes.front().Text, QString("error"));
    QCOMPARE(boxes.front().Icon, QMessageBox::NoIcon);
    QCOMPARE(boxes.front().Title, ApplicationTitle());
    QCOMPARE(boxes.back().Text, Success);
    QVERIFY(Files_->Exists(InstanceFile("Fendru_H_1_Instance_4_11.txt")));
}

void TestForm1::SolutionPlotIgnoresThePreset() {
    Files_->WriteFile("Solution/Solution.txt", "1.5 2\r\n3 4\r\n");
    std::vector<std::string> written;
    // Two rounds with the same A and B, 28 and 10: first with H3 selected, then with Backspace
    // leaving no item selected. The second round starts from the field's old text, which tabbing
    // in selects and the "h" replaces.
    for (bool selected : {true, false}) {
        FocusComboBoxByTab();
        QTest::keyClick(Form_->ComboBox1, 'h');
        QTest::keyClick(Form_->ComboBox1, '3');
        if (!selected) QTest::keyClick(Form_->ComboBox1, Qt::Key_Backspace);
        QCOMPARE(Form_->ComboBox1->currentIndex(), selected ? 2 : -1);
        const auto boxes = CloseBoxesDuring([&] { Press(Form_->Button3); });
        QCOMPARE(boxes.size(), std::size_t{0});
        // Both rounds write the same two files, so their contents are kept here before the next
        // round overwrites them.
        written.push_back(Files_->ReadFile("tmp/Data.dat") + Files_->ReadFile("tmp/genere.plt"));
    }
    QCOMPARE(written[0], written[1]);
    QVERIFY(written[0].find("A=28 B=10") != std::string::npos);
}

void TestForm1::WindowGoesOnAfterAFailure() {
    FocusComboBoxByTab();
    QTest::keyClick(Form_->ComboBox1, Qt::Key_Down); // H2
    Form_->Button2->setFocus();
    // There is no source file yet, so this first generation fails.
    auto boxes = CloseBoxesDuring([&] { QTest::keyClick(Form_->Button2, Qt::Key_Space); });
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].Text, QString("Fichier introuvable."));

    // The window becomes active again some time after the box has closed, so this is waited for.
    // Focus, preset and values must then be as they were before the failure.
    QTRY_VERIFY(Form_->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), Form_->Button2);
    QCOMPARE(Form_->ComboBox1->currentIndex(), 1);
    QCOMPARE(Form_->Edit1->text() + " " + Form_->Edit2->text(), QString("40 6"));

    Files_->WriteFile("Data/Data_From_Fendru.txt", SourceData);
    // The same key on the same button now succeeds, which shows that the failure left nothing
    // behind that blocks the next command.
    boxes = CloseBoxesDuring([&] { QTest::keyClick(Form_->Button2, Qt::Key_Space); });
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].Text, Success);
    QVERIFY(Files_->Exists(InstanceFile("Fendru_H_2_Instance_40_6.txt")));
}

void TestForm1::LocaleChangeRereadsTheSettings() {
    testing::TTempFolder locales;
    // The French locale is compiled into a temporary folder, so the test does not depend on those
    // installed. If that cannot be done, the reason is returned and the test is skipped, not
    // failed.
    if (const std::string missing = testing::CompileLocale(locales.Path(), "fr_FR.UTF-8");
        !missing.empty())
        QSKIP(missing.c_str());
    QCOMPARE(Host_->RegionalSettings().DecimalSeparator, '.');

    // LOCPATH tells the C library where to look for the compiled locale, and LC_ALL selects it.
    setenv("LOCPATH", locales.Path().c_str(), 1);
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    QCOMPARE(Host_->RegionalSettings().DecimalSeparator, '.'); // until the notice comes
    QEvent notice(QEvent::LocaleChange);
    // sendEvent delivers the notice before it returns, so the settings can be read on the next
    // line without waiting.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &notice);
    // Read into a variable first, so that the environment is cleared before the check, which would
    // leave the function if it failed.
    const char separator = Host_->RegionalSettings().DecimalSeparator;
    unsetenv("LC_ALL");
    unsetenv("LOCPATH");
    QCOMPARE(separator, ',');
}

void TestForm1::RuntimeFolderOnlyWhenPrivate_data() {
    QTest::addColumn<QString>("before"); // what is there already
    QTest::addColumn<bool>("given");     // whether XDG_RUNTIME_DIR is then set to it
    // With nothing there the folder is made, and the test below also expects it to be open to its
    // owner alone.
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("a private folder") << "0700" << true;
    QTest::newRow("a folder open to others") << "0755" << false;
    QTest::newRow("a link to a private folder") << "link" << false;
    QTest::newRow("a file") << "file" << false;
}

void TestForm1::RuntimeFolderOnlyWhenPrivate() {
    QFETCH(QString, before);
    QFETCH(bool, given);
    namespace fs = std::filesystem;
    // Stands in for the system's temporary folder, so the real one is not touched.
    testing::TTempFolder temporary;
    const std::string folder = temporary.Path() + "runtime-" + getpwuid(geteuid())->pw_name;
    if (before == "0700" || before == "0755") {
        fs::create_directory(folder);
        fs::permissions(folder, before == "0700"
                                    ? fs::perms::owner_all
                                    : fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    } else if (before == "link") {
        // The link's target is itself private, so the link is the one reason for the folder to be
        // refused.
        fs::create_directory(temporary.Path() + "elsewhere");
        fs::permissions(temporary.Path() + "elsewhere", fs::perms::owner_all);
        fs::create_directory_symlink(temporary.Path() + "elsewhere", folder);
    } else if (before == "file") {
        std::ofstream(folder) << "";
    }
    // Both variables are saved because the process shares them with the later tests. TMPDIR is
    // what directs the search to the folder made above.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR"), savedTemporary = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QByteArray::fromStdString(temporary.Path()));
    ProvideRuntimeFolder();
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const bool quiet = runtime == QByteArray::fromStdString(folder);
    // symlink_status looks at the entry itself and does not follow a link.
    const auto perms = fs::symlink_status(folder).permissions();
    // A runtime folder that is given stays as it is.
    qputenv("XDG_RUNTIME_DIR", "/given");
    ProvideRuntimeFolder();
    const QByteArray kept = qgetenv("XDG_RUNTIME_DIR");
    // A null value means that the variable was not set, so it is removed again and not set to an
    // empty text. This comes before the checks, which may end the function.
    savedRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", savedRuntime);
    savedTemporary.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", savedTemporary);

    QCOMPARE(quiet, given);
    // A folder that is refused leaves the variable unset, so no other folder is given in its
    // place.
    if (!given) QVERIFY(runtime.isEmpty());
    if (given) QCOMPARE(perms, fs::perms::owner_all);
    QCOMPARE(kept, QByteArray("/given"));
}

void TestForm1::ApplicationTitleFromTheExecutable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // The folders in the path are dropped, the name is cut at its first dot, the first character
    // stays and the rest goes to lower case. "C:/PROGRAMS/GENINST.EXE" gives "GENINST" and then
    // "Geninst"; "/tmp/.hidden" has nothing before its dot and gives an empty title.
    QTest::newRow("installed") << "/opt/geninst/geninst"
                               << "geninst";
    QTest::newRow("first character kept") << "/opt/geninst/GenInst"
                                          << "Geninst";
    QTest::newRow("upper case") << "C:/PROGRAMS/GENINST.EXE"
                                << "Geninst";
    QTest::newRow("cut at the first dot") << "/usr/bin/My.App.bin"
                                          << "My";
    QTest::newRow("digits and dash") << "build/geninst-2"
                                     << "geninst-2";
    QTest::newRow("one letter") << "x"
                                << "x";
    QTest::newRow("nothing before the dot") << "/tmp/.hidden"
                                            << "";
}

void TestForm1::ApplicationTitleFromTheExecutable() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
}

// Supplies main(), which creates the QApplication that the widgets need and runs the tests. The
// include after it is needed because a Q_OBJECT class declared in a .cpp file gets its generated
// code from there.
QTEST_MAIN(TestForm1)
#include "test_form1.moc"

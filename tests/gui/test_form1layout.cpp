// form1.ui, from which the Qt face makes its controls, against the stored
// layout of form/, from which the Windows face makes its own: the same
// controls, in the same order, kinds, places, sizes, fonts and texts, the
// same window and the same tab order.
#include "form/form1layout.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace geninst;

namespace {

// One widget element as a flat record. Parent is the name of the enclosing widget, empty for the
// outermost one, and fields that the file does not set keep the defaults given here. Items counts
// the entries of combo boxes and stays 0 for other classes.
struct TUiWidget {
    std::string Class, Name, Parent;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int Points = 0; // 0: the window's font
    bool Bold = false;
    std::string Family, Text;
    int Items = 0;
};

// A widget is appended at its start tag, so a parent stands before its children and the outermost
// widget comes first.
struct TUiForm {
    std::vector<TUiWidget> Widgets; // in the order of the file
    std::vector<std::string> TabStops;
};

// Sets what the leaf element `element` of the property `property` says.
void Read(TUiWidget& widget, const QString& property, QStringView element, const QString& text) {
    // toInt gives 0 for text that is no number, such as a font family. That does no harm, since
    // the branches for text do not use it.
    const int number = text.toInt();
    if (property == "geometry") {
        if (element == u"x") widget.Left = number;
        if (element == u"y") widget.Top = number;
        if (element == u"width") widget.Width = number;
        if (element == u"height") widget.Height = number;
    } else if (property == "font") {
        if (element == u"pointsize") widget.Points = number;
        if (element == u"bold") widget.Bold = text == "true";
        if (element == u"family") widget.Family = text.toStdString();
    } else if ((property == "text" || property == "plainText" || property == "windowTitle") &&
               element == u"string") {
        // Three properties share this one field; a later one in the same widget overwrites an
        // earlier one.
        widget.Text = text.toStdString();
    }
}

// Goes through the XML once, keeping two pieces of state: the stack of widgets it is inside and
// the name of the property it is inside. A leaf element is credited to the widget on top of that
// stack.
TUiForm ReadUi(const QString& path) {
    QFile file(path);
    // ADD_FAILURE does not leave the function, and an ASSERT could not be used in one that returns
    // a value. Reading goes on, ends in a reader error and gives a form without widgets.
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "cannot open " << path.toStdString();
    QXmlStreamReader xml(&file);
    TUiForm form;
    // Indices, not pointers: push_back may move the widgets in memory.
    std::vector<std::size_t> open; // the widgets that the reader is in
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.name() == u"widget") open.pop_back();
            if (xml.name() == u"property") property.clear();
            continue;
        }
        // Passes over white space, comments and the document's own start and end.
        if (!xml.isStartElement()) continue;
        const QStringView element = xml.name();
        if (element == u"widget") {
            TUiWidget widget;
            widget.Class = xml.attributes().value("class").toString().toStdString();
            widget.Name = xml.attributes().value("name").toString().toStdString();
            if (!open.empty()) widget.Parent = form.Widgets[open.back()].Name;
            // The size before push_back is the index that the new widget is about to get.
            open.push_back(form.Widgets.size());
            form.Widgets.push_back(widget);
        } else if (element == u"tabstop") {
            // readElementText also consumes the end tag, so the loop above does not see it.
            form.TabStops.push_back(xml.readElementText().toStdString());
        } else if (element == u"property") {
            property = xml.attributes().value("name").toString();
        } else if (!open.empty()) {
            // Leaf elements alone go to Read: readElementText raises an error when it meets a
            // child element, so containers such as rect and font must be passed over.
            TUiWidget& widget = form.Widgets[open.back()];
            if (element == u"item" && widget.Class.ends_with("ComboBox"))
                ++widget.Items;
            else if (!property.isEmpty() &&
                     (element == u"x" || element == u"y" || element == u"width" ||
                      element == u"height" || element == u"pointsize" || element == u"bold" ||
                      element == u"family" || element == u"string"))
                Read(widget, property, element, xml.readElementText());
        }
    }
    if (xml.hasError()) ADD_FAILURE() << xml.errorString().toStdString();
    return form;
}

const char* ClassOf(const TControlLayout& control) {
    switch (control.Kind) {
    case TControlKind::Image:
    case TControlKind::Label:
        return "QLabel";
    case TControlKind::Button:
        return "QPushButton";
    case TControlKind::Edit:
        return "QLineEdit";
    case TControlKind::Memo:
        return "QPlainTextEdit";
    case TControlKind::ComboBox:
        return "geninst::TComboBox";
    }
    return "";
}

// Parses the file at the first call and shares the result, so a reading failure is reported in
// whichever test asks first.
const TUiForm& Ui() {
    static const TUiForm form = ReadUi(GENINST_SOURCE_DIR "/src/gui/form1.ui");
    return form;
}

} // namespace

TEST(Form1Layout, TheWindowIsTheStoredOne) {
    // Must stop the test here: front() of an empty vector is undefined.
    ASSERT_FALSE(Ui().Widgets.empty());
    const TUiWidget& window = Ui().Widgets.front();
    EXPECT_EQ(window.Name, "Form1");
    EXPECT_EQ(window.Width, StoredOuterSize.Width);
    EXPECT_EQ(window.Height, StoredOuterSize.Height);
    EXPECT_EQ(window.Text, Form1Caption);
    EXPECT_EQ(window.Family, FontFaces[0]);
    EXPECT_EQ(window.Points, 8);
    EXPECT_FALSE(window.Bold);
}

TEST(Form1Layout, TheControlsAreThoseOfTheStoredLayoutInItsOrder) {
    // The pointers stay valid, since the form they point into is static and constant.
    std::vector<const TUiWidget*> controls;
    for (const TUiWidget& widget : Ui().Widgets)
        if (widget.Parent == "ClientArea") controls.push_back(&widget);
    // The loop pairs both lists by index, so a difference in length has to end the test first.
    ASSERT_EQ(controls.size(), Form1Controls.size());
    for (std::size_t index = 0; index < controls.size(); ++index) {
        const TUiWidget& ui = *controls[index];
        const TControlLayout& stored = Form1Controls[index];
        SCOPED_TRACE(std::string(stored.Name));
        EXPECT_EQ(ui.Name, stored.Name);
        EXPECT_EQ(ui.Class, ClassOf(stored));
        EXPECT_EQ(ui.Left, stored.Left);
        EXPECT_EQ(ui.Top, stored.Top);
        EXPECT_EQ(ui.Width, stored.Width);
        EXPECT_EQ(ui.Height, stored.Height);
        // A control without a size of its own inherits the window's 8 points, while the stored
        // layout spells the size out: 0 here is compared as 8.
        EXPECT_EQ(ui.Points == 0 ? 8 : ui.Points, stored.Points);
        EXPECT_EQ(ui.Bold, stored.Bold);
        EXPECT_EQ(ui.Text, stored.Text);
        // The presets' names come from the presets, not from the file.
        EXPECT_EQ(ui.Items, 0);
    }
}

TEST(Form1Layout, TheTabOrderIsTheOrderOfCreation) {
    // Images and labels take no focus, so they are left out and the rest keep their stored order.
    std::vector<std::string> focusable;
    for (const TControlLayout& control : Form1Controls)
        if (control.Kind != TControlKind::Image && control.Kind != TControlKind::Label)
            focusable.emplace_back(control.Name);
    EXPECT_EQ(Ui().TabStops, focusable);
}

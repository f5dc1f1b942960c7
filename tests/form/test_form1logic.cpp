// The handlers of the main window on a view of plain values: what they read,
// what they write into the edit boxes, which command they call with which
// values, and what reaches the failure box and the simple message box. No
// window toolkit is involved, so every face of the window shares these.
#include "form/form1logic.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace geninst;
using geninst::testing::TTestHost;

namespace {

// A window of plain values that records what the handlers do to it, in order.
class TFakeView : public TForm1View {
public:
    std::string Edit1Text() const override { return Edit1; }
    std::string Edit2Text() const override { return Edit2; }
    void SetEdit1Text(const std::string& text) override {
        Edit1 = text;
        Done.push_back("Edit1 " + text);
    }
    void SetEdit2Text(const std::string& text) override {
        Edit2 = text;
        Done.push_back("Edit2 " + text);
    }
    int ComboBox1Index() const override { return Index; }
    void ShowFailureBox(const std::string& text) override { Done.push_back("failure " + text); }

    std::string Edit1 = "20";
    std::string Edit2 = "10";
    int Index = 0;
    std::vector<std::string> Done;
};

// Lines 1 to 3 free, then one data line for each preset.
const std::string SourceData = "-\r\n-\r\n-\r\n"
                               "10 1 2 3 4\r\n"
                               "20 5 6 7 8\r\n"
                               "30 9 10 11 12\r\n"
                               "40 13 14 15 16\r\n"
                               "50 17 18 19 20\r\n";

const std::string Success = "instances generation achieved... see into \\Data\\";

} // namespace

TEST(Form1Logic, ComboBox1ClickWritesTheSelectedPresetsAThenB) {
    const struct {
        int Index;
        std::vector<std::string> Done;
    } cases[] = {
        {0, {"Edit1 20", "Edit2 10"}},
        {1, {"Edit1 40", "Edit2 6"}},
        {2, {"Edit1 28", "Edit2 10"}},
        {3, {"Edit1 40", "Edit2 8"}},
        {4, {"Edit1 36", "Edit2 10"}},
        // No row for these: the values stay.
        {-1, {}},
        {5, {}},
        {255, {}},
    };
    for (const auto& c : cases) {
        TTestHost host;
        TFakeView view;
        view.Edit1 = view.Edit2 = "-";
        view.Index = c.Index;
        TForm1Logic(host, view).ComboBox1Click();
        EXPECT_EQ(view.Done, c.Done) << c.Index;
        EXPECT_TRUE(host.Messages.empty());
        EXPECT_TRUE(host.Started.empty());
    }
}

TEST(Form1Logic, ButtonsCallTheirCommandOrShowTheFailure) {
    enum TButton { Button1, Button2, Button3 };
    const struct {
        const char* Name;
        TButton Button;
        int Index;
        std::string Edit1, Edit2;
        bool SourceAndSolution;            // the two input files are there
        std::string Failure;               // the failure box's text, empty for none
        std::vector<std::string> Messages; // in the simple message box
        std::string Written;               // a file the command wrote, empty for none
        std::string Title;                 // in the plot script
    } cases[] = {
        // clang-format off
        {"instance plot", Button1, 0, "20", "10", true, "", {}, "tmp/Data.dat", "Une instance avec A=20 B=10"},
        {"instance plot, no preset", Button1, -1, "40", "6", true, "", {}, "tmp/Data.dat", "Une instance avec A=40 B=6"},
        {"generation, H3", Button2, 2, "28", "10", true, "", {Success}, "Data/Fendru_H_3_Instance_28_10.txt", ""},
        {"generation, no preset", Button2, -1, "40", "6", true, "", {Success}, "Data/Fendru_H_0_Instance_40_6.txt", ""},
        {"generation, no row for the index", Button2, 5, "40", "6", true, "", {Success}, "Data/Fendru_H_0_Instance_40_6.txt", ""},
        // The point set says "error" in the simple box for each of the four
        // points beyond the plot's range, and goes on.
        {"generation, 11 circles", Button2, 0, "4", "11", true, "", {"error", "error", "error", "error", Success}, "Data/Fendru_H_1_Instance_4_11.txt", ""},
        {"solution plot", Button3, 2, "28", "10", true, "", {}, "tmp/Data.dat", "Une solution pour A=28 B=10"},
        {"solution plot, no preset", Button3, -1, "28", "10", true, "", {}, "tmp/Data.dat", "Une solution pour A=28 B=10"},
        // A failure ends the handler: no command, no success message.
        {"generation, no source", Button2, 0, "20", "10", false, "Fichier introuvable.", {}, "", ""},
        {"solution plot, no solution", Button3, 0, "20", "10", false, "Fichier introuvable.", {}, "", ""},
        // B is converted before A: with both bad, B's failure is the one shown.
        {"instance plot, both bad", Button1, 0, "x", " 12 ", true, "' 12 ' n'est pas une valeur entière correcte.", {}, "", ""},
        {"generation, both bad", Button2, 0, "x", "1 0", true, "'1 0' n'est pas une valeur entière correcte.", {}, "", ""},
        {"solution plot, both bad", Button3, 0, "", "y", true, "'y' n'est pas une valeur entière correcte.", {}, "", ""},
        {"instance plot, A bad", Button1, 0, "x", "10", true, "'x' n'est pas une valeur entière correcte.", {}, "", ""},
        // A or B outside 0 to 500 is no instance, whichever command; the
        // solution plot takes more than 500 points, which only title it.
        {"instance plot, A above 500", Button1, 0, "501", "0", true, "Instance hors limites : A=501 B=0 (au plus 500 points)", {}, "", ""},
        {"generation, the largest B", Button2, 0, "0", "2147483647", true, "Instance hors limites : A=0 B=2147483647 (au plus 500 points)", {}, "", ""},
        {"solution plot, B above 500", Button3, 0, "1", "501", true, "Instance hors limites : A=1 B=501 (au plus 500 points)", {}, "", ""},
        {"solution plot, A negative", Button3, 0, "-1", "10", true, "Instance hors limites : A=-1 B=10 (au plus 500 points)", {}, "", ""},
        {"solution plot, 600 points", Button3, 0, "30", "20", true, "", {}, "tmp/Data.dat", "Une solution pour A=30 B=20"},
        // clang-format on
    };
    for (const auto& c : cases) {
        TTestHost host;
        if (c.SourceAndSolution) {
            host.WriteFile("Data/Data_From_Fendru.txt", SourceData);
            host.WriteFile("Solution/Solution.txt", "1.5 2\r\n3 4\r\n");
        }
        TFakeView view;
        view.Index = c.Index;
        view.Edit1 = c.Edit1;
        view.Edit2 = c.Edit2;
        TForm1Logic logic(host, view);
        switch (c.Button) {
        case Button1:
            logic.Button1Click();
            break;
        case Button2:
            logic.Button2Click();
            break;
        case Button3:
            logic.Button3Click();
            break;
        }
        const std::vector<std::string> failures =
            c.Failure.empty() ? std::vector<std::string>{}
                              : std::vector<std::string>{"failure " + c.Failure};
        EXPECT_EQ(view.Done, failures) << c.Name << ": the edit boxes are never written";
        EXPECT_EQ(host.Messages, c.Messages) << c.Name;
        if (!c.Written.empty()) {
            EXPECT_TRUE(host.Exists(c.Written)) << c.Name;
        }
        const bool plot = c.Button != Button2 && c.Failure.empty();
        EXPECT_EQ(host.Started.size(), plot ? 1u : 0u) << c.Name;
        if (plot) {
            EXPECT_EQ(host.Started[0].Parameter, "genere.plt");
            EXPECT_NE(host.ReadFile("tmp/genere.plt").find(c.Title), std::string::npos) << c.Name;
        }
        // A bad text, or A or B out of bounds, stops the handler before any
        // file is touched.
        if (c.Failure.find("n'est pas") != std::string::npos ||
            c.Failure.starts_with("Instance hors limites")) {
            EXPECT_TRUE(std::filesystem::is_empty(host.PathOf("tmp"))) << c.Name;
            for (const auto& entry : std::filesystem::directory_iterator(host.PathOf("Data")))
                EXPECT_EQ(entry.path().filename(), "Data_From_Fendru.txt") << c.Name;
        }
    }
}

TEST(Form1Logic, TheSolutionPlotIgnoresThePreset) {
    TTestHost host;
    host.WriteFile("Solution/Solution.txt", "1.5 2\r\n3 4\r\n");
    std::vector<std::string> written;
    for (int index : {-1, 0, 2, 4}) {
        TFakeView view;
        view.Index = index;
        TForm1Logic(host, view).Button3Click();
        written.push_back(host.ReadFile("tmp/Data.dat") + host.ReadFile("tmp/genere.plt"));
    }
    for (const std::string& bytes : written)
        EXPECT_EQ(bytes, written[0]);
}

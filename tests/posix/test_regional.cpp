/*
 * Checks the decimal separator, date separator and date pattern that ReadRegionalSettings takes
 * from the locale variables, and the date and number texts made with such settings. The fixture
 * compiles five locales once into a folder shared by the suite. Around a test it saves and clears
 * the variables, points LOCPATH at that folder, and puts the old values back. Tests set the
 * variables they need after that and read the settings again, since the result follows the
 * environment at the time of the call.
 */
#include "platform/regional.h"
#include "textfiles/datetext.h"
#include "textfiles/numbertext.h"

#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>

using namespace geninst;

namespace {

// Locales compiled into a folder of the test's own (LOCPATH), so the test
// needs no locale installed on the machine.
class RegionalSettings : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Folder = new geninst::testing::TTempFolder;
        for (const char* name : {"fr_FR", "de_DE", "en_US", "hu_HU", "bg_BG"}) {
            const std::string missing =
                geninst::testing::CompileLocale(Folder->Path(), std::string(name) + ".UTF-8");
            if (!missing.empty()) GTEST_SKIP() << missing;
        }
    }
    static void TearDownTestSuite() {
        delete Folder;
        Folder = nullptr;
    }
    void SetUp() override {
        if (!Folder) GTEST_SKIP();
        for (const char* variable : Variables) {
            // Copied into a string before unsetenv, which may invalidate the pointer from getenv.
            // A variable that was not set gets no entry, so TearDown leaves it unset.
            if (const char* value = std::getenv(variable)) Saved[variable] = value;
            unsetenv(variable);
        }
        // Has to follow the loop, which clears LOCPATH too.
        setenv("LOCPATH", Folder->Path().c_str(), 1);
    }
    void TearDown() override {
        for (const char* variable : Variables) {
            unsetenv(variable);
            if (Saved.count(variable)) setenv(variable, Saved[variable].c_str(), 1);
        }
    }

    static inline geninst::testing::TTempFolder* Folder = nullptr;
    static constexpr const char* Variables[] = {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG",
                                                "LOCPATH"};
    std::map<std::string, std::string> Saved;
};

} // namespace

TEST_F(RegionalSettings, ComeFromTheLocale) {
    const struct {
        const char* Lang;
        char Decimal;
        char DateSeparator;
        // The slashes stand for DateSeparator: d/mm/yyyy with '.' gives 5.03.2007.
        const char* Pattern;
    } cases[] = {
        {"fr_FR.UTF-8", ',', '/', "dd/mm/yyyy"},
        {"de_DE.UTF-8", ',', '.', "dd/mm/yyyy"},
        {"en_US.UTF-8", '.', '/', "mm/dd/yyyy"},
        {"hu_HU.UTF-8", ',', '-', "yyyy/mm/dd"},
        {"C", '.', '/', "m/d/yy"},
        {"POSIX", '.', '/', "m/d/yy"},
        {"C.UTF-8", '.', '/', "m/d/yy"},
        {"xx_YY.UTF-8", '.', '/', "m/d/yy"}, // not installed: no settings
    };
    for (const auto& c : cases) {
        // LANG decides alone here, because SetUp cleared LC_ALL and the categories that would
        // override it.
        setenv("LANG", c.Lang, 1);
        const TRegionalSettings settings = ReadRegionalSettings();
        EXPECT_EQ(settings.DecimalSeparator, c.Decimal) << c.Lang;
        EXPECT_EQ(settings.DateSeparator, c.DateSeparator) << c.Lang;
        EXPECT_EQ(settings.ShortDatePattern, c.Pattern) << c.Lang;
    }
}

TEST_F(RegionalSettings, DayWithoutLeadingZeroStaysSoInTheDateText) {
    // bg_BG writes "%e.%m.%Y": the day without a leading zero.
    setenv("LANG", "bg_BG.UTF-8", 1);
    const TRegionalSettings settings = ReadRegionalSettings();
    EXPECT_EQ(settings.ShortDatePattern, "d/mm/yyyy");
    EXPECT_EQ(DateText({2007, 3, 5, 12, 0, 0}, settings), "5.03.2007");
    EXPECT_EQ(DateText({2007, 3, 25, 12, 0, 0}, settings), "25.03.2007");
}

TEST_F(RegionalSettings, NoVariablesGiveTheFallback) {
    const TRegionalSettings settings = ReadRegionalSettings();
    EXPECT_EQ(settings.DecimalSeparator, '.');
    EXPECT_EQ(settings.DateSeparator, '/');
    EXPECT_EQ(settings.ShortDatePattern, "m/d/yy");
}

TEST_F(RegionalSettings, CategoriesAndLcAllTakePrecedence) {
    setenv("LANG", "en_US.UTF-8", 1);
    setenv("LC_NUMERIC", "fr_FR.UTF-8", 1);
    setenv("LC_TIME", "de_DE.UTF-8", 1);
    TRegionalSettings settings = ReadRegionalSettings();
    // LANG alone would give '.' and '/', so these two values can come only from LC_NUMERIC and
    // LC_TIME.
    EXPECT_EQ(settings.DecimalSeparator, ',');
    EXPECT_EQ(settings.DateSeparator, '.');

    setenv("LC_ALL", "en_US.UTF-8", 1);
    settings = ReadRegionalSettings();
    EXPECT_EQ(settings.DecimalSeparator, '.');
    EXPECT_EQ(settings.ShortDatePattern, "mm/dd/yyyy");
}

TEST_F(RegionalSettings, NumberTextIgnoresTheCLibraryLocale) {
    // The window's toolkit sets the C library's locale at start.
    ASSERT_NE(setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr);
    const TRegionalSettings point;
    double value = 0;
    EXPECT_EQ(ParseRealToken("1.5", value), TTokenResult::Ok);
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(ParseRealToken("1,5", value), TTokenResult::Invalid);
    EXPECT_EQ(ParseRealToken("3e-324", value), TTokenResult::Ok); // the strtod path
    // The smallest denormal is about 4.94e-324; 3e-324 is more than half of it, so it rounds up to
    // it and not down to zero.
    EXPECT_EQ(value, std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(RealText(2.5, point), "2.5");
    EXPECT_EQ(IntegerText(-1234567), "-1234567");
    // The C library's locale belongs to the whole process, and TearDown gives back only
    // environment variables.
    setlocale(LC_ALL, "C");
}

// The user's regional settings as the system gives them: run once for each
// locale in LANG, from which wine takes the user's locale.
#include "platform/regional.h"
#include "textfiles/datetext.h"
#include "textfiles/numbertext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <map>

using namespace geninst;

TEST(RegionalSettings, ComeFromTheUsersLocale) {
    const char* lang = std::getenv("LANG");
    ASSERT_NE(lang, nullptr) << "run with LANG set to a locale of the table";
    const std::map<std::string, TRegionalSettings> expected = {
        {"fr_FR.UTF-8", {',', '/', "dd/mm/yyyy"}},
        {"en_US.UTF-8", {'.', '/', "m/d/yyyy"}},
    };
    const auto locale = expected.find(lang);
    ASSERT_NE(locale, expected.end()) << lang;
    const TRegionalSettings settings = ReadRegionalSettings();
    EXPECT_EQ(settings.DecimalSeparator, locale->second.DecimalSeparator) << lang;
    EXPECT_EQ(settings.DateSeparator, locale->second.DateSeparator) << lang;
    EXPECT_EQ(settings.ShortDatePattern, locale->second.ShortDatePattern) << lang;

    // Number text and the readers stay with the point whatever the locale.
    double value = 0;
    EXPECT_EQ(ParseRealToken("1.5", value), TTokenResult::Ok);
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(ParseRealToken("1,5", value), TTokenResult::Invalid);
    EXPECT_EQ(ParseRealToken("3e-324", value), TTokenResult::Ok);
    EXPECT_EQ(value, std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(RealText(2.5, TRegionalSettings{}), "2.5");
}

/*
 * Checks how a date is written from a short date pattern and a separator. A table of moments,
 * patterns and expected texts runs through DateText with fresh settings for each row, and a second
 * test covers settings left at their defaults.
 */
#include "textfiles/datetext.h"

#include <gtest/gtest.h>

using namespace geninst;

TEST(DateText, WritesTheDateByThePattern) {
    const TLocalDateTime december20{2006, 12, 20, 23, 59, 58};
    // Day and month of one digit show the padding: "d" gives 5 and "dd" gives 05. The month is
    // read from "m" as well as "M".
    const TLocalDateTime march5{2007, 3, 5, 8, 1, 2};
    const struct {
        TLocalDateTime Moment;
        const char* Pattern;
        char Separator;
        const char* Text;
    } cases[] = {
        {december20, "dd/MM/yyyy", '/', "20/12/2006"},
        {december20, "M/d/yyyy", '/', "12/20/2006"},
        {december20, "dd.MM.yyyy", '/', "20.12.2006"},
        {december20, "yyyy-MM-dd", '/', "2006-12-20"},
        {december20, "m/d/yy", '/', "12/20/06"},
        {march5, "d/M/yyyy", '/', "5/3/2007"},
        {march5, "dd/MM/yy", '/', "05/03/07"},
        {march5, "y", '/', "07"},
        {march5, "yyy", '/', "2007"},
        {march5, "dd/mm/yyyy", '.', "05.03.2007"}, // "/" is the date separator
        {march5, "dd/mm/yyyy", '-', "05-03-2007"},
        {march5, "'day' d \"of\" m", '/', "day 5 of 3"}, // quoted text stays as it is
        {march5, "d 'unclosed", '/', "5 unclosed"},
        {march5, "at: d", '/', "at: 5"}, // other characters as they are
        {march5, "", '/', ""},
    };
    for (const auto& c : cases) {
        TRegionalSettings settings;
        settings.ShortDatePattern = c.Pattern;
        settings.DateSeparator = c.Separator;
        // The pattern is printed on a failure because all rows share one test.
        EXPECT_EQ(DateText(c.Moment, settings), c.Text) << c.Pattern;
    }
}

TEST(DateText, FallbackSettingsGiveMonthDayYear) {
    // The defaults add no leading zeros and shorten the year to two digits.
    EXPECT_EQ(DateText({2026, 1, 9, 0, 0, 0}, TRegionalSettings{}), "1/9/26");
}

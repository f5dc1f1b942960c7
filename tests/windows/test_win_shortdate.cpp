// The system's short date pictures in the pattern language of the date text.
#include "platform/regional.h"
#include "textfiles/datetext.h"

#include <gtest/gtest.h>

using namespace geninst;

// Each row checks the translated pattern and then the two dates that DateText writes from it.
TEST(ShortDatePicture, BecomesADatePatternThatWritesTheSameDate) {
    // 20 December has two digits in both day and month, so d and dd look alike on it; 5 March
    // tells them apart, as 5.3.2007 against 05/03/2007.
    const TLocalDateTime december20{2006, 12, 20, 14, 30, 0};
    const TLocalDateTime march5{2007, 3, 5, 9, 0, 0};
    const struct {
        const char* Picture;
        // Where the picture holds this character the pattern holds '/', which DateText writes as
        // the separator again: yyyy-MM-dd becomes yyyy/mm/dd and gives 2006-12-20. A '/' that is
        // not the separator has to be quoted, as in dd-MM/yyyy.
        char Separator;
        const char* Pattern;
        const char* December20;
        const char* March5;
    } cases[] = {
        {"dd/MM/yyyy", '/', "dd/mm/yyyy", "20/12/2006", "05/03/2007"},
        {"M/d/yyyy", '/', "m/d/yyyy", "12/20/2006", "3/5/2007"},
        {"d.M.yyyy", '.', "d/m/yyyy", "20.12.2006", "5.3.2007"},
        {"yyyy-MM-dd", '-', "yyyy/mm/dd", "2006-12-20", "2007-03-05"},
        {"dd/MM/yy", '/', "dd/mm/yy", "20/12/06", "05/03/07"},
        {"yyyy'\xE5'M'\xE6'd", '/', "yyyy\"\xE5\"m\"\xE6\"d",
         "2006\xE5"
         "12\xE6"
         "20",
         "2007\xE5"
         "3\xE6"
         "5"},
        {"d' de 'MMMM' de 'yyyy", '/', "d\" de \"mm\" de \"yyyy", "20 de 12 de 2006",
         "5 de 03 de 2007"},
        {"dd'.'MM'.'yyyy", '.', "dd/mm/yyyy", "20.12.2006", "05.03.2007"},
        {"ddd dd/MM/yyyy", '/', " dd/mm/yyyy", " 20/12/2006", " 05/03/2007"},
        {"gg yyyy/MM/dd", '/', " yyyy/mm/dd", " 2006/12/20", " 2007/03/05"},
        {"dd-MM/yyyy", '-', "dd/mm'/'yyyy", "20-12/2006", "05-03/2007"},
        {"it''s d/M", '/', "'i''t'\"'\"'s' d/m", "it's 20/12", "it's 5/3"},
    };
    for (const auto& c : cases) {
        const std::string pattern = TranslateShortDate(c.Picture, c.Separator);
        EXPECT_EQ(pattern, c.Pattern) << c.Picture;
        // The pattern does not say which separator its '/' stands for, so the settings need the
        // one given to the translation.
        const TRegionalSettings settings{'.', c.Separator, pattern};
        EXPECT_EQ(DateText(december20, settings), c.December20) << c.Picture;
        EXPECT_EQ(DateText(march5, settings), c.March5) << c.Picture;
    }
}

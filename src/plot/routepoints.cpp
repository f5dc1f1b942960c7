/*
 * Turns routes into the text of Solution.txt and swaps it in for the old file, which is kept under
 * another name.
 */
#include "plot/routepoints.h"

#include "platform/folders.h"
#include "textfiles/numbertext.h"
#include "textfiles/pendingfile.h"
#include "textfiles/textfile.h"

namespace geninst {

std::string WriteRoutePoints(const THost& host, const TRoutePoints& routes,
                             platform::TFileTime started) {
    const std::string target =
        platform::TProgramFolder(host.ProgramFolder()).Solution() + "Solution.txt";
    // Done before this run creates its own pending file.
    RemoveLeftPendingFiles(target, started);
    TPendingFile pending(target);
    TTextFile& file = pending.File();
    const TRegionalSettings withPoint{};
    for (const std::vector<TRoutePoint>& route : routes)
        for (const TRoutePoint& point : route) {
            char line[2 * MaxRealTextLength + 1];
            // The point (12.34567, -0.00001) gives the line "12.3456 0": digits are cut, not
            // rounded, and zero has no sign.
            char* end = WriteRealText(line, TruncateTo4Decimals(point.X), withPoint);
            *end++ = ' ';
            end = WriteRealText(end, TruncateTo4Decimals(point.Y), withPoint);
            file.WriteLine({line, static_cast<std::size_t>(end - line)});
        }
    const std::string previous = target + ".previous";
    // Only here does the new text replace the target, once every point is written.
    return pending.PutInPlace(previous) ? previous : std::string();
}

} // namespace geninst

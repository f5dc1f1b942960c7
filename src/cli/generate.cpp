#include "cli/generate.h"

#include "cli/instancechoice.h"
#include "cli/output.h"
#include "instance/instancefile.h"

namespace geninst::cli {

namespace {

// The file has as many point lines as the data line's point count says,
// whatever A and B are; the user hears when that is not the instance's, and
// when the file has no point lines at all (a count of 0, or a data line
// that the file lacks), even for an instance without points.
void WarnOfPointCount(TOutputText& err, const TInstanceChoice& choice, int32_t pointCount) {
    const int64_t points = int64_t{choice.A} * choice.B;
    if (pointCount == points) {
        if (pointCount <= 0)
            SayProblem(err, "warning: the data line gives " + std::to_string(pointCount) +
                                " points: the file has no point lines");
        return;
    }
    std::string lines;
    if (pointCount <= 0)
        lines = "no point lines";
    else if (pointCount < points)
        lines = std::to_string(pointCount) + " point lines, the first " +
                std::to_string(pointCount) + " of its points";
    else
        lines = std::to_string(pointCount) + " point lines, of which the last " +
                std::to_string(pointCount - points) + ", past the instance, are \"0 0 0\"";
    SayProblem(err, "warning: the data line gives " + std::to_string(pointCount) +
                        " points, the instance A=" + std::to_string(choice.A) +
                        " B=" + std::to_string(choice.B) + " has " + std::to_string(points) +
                        ": the file has " + lines);
}

constexpr TArgument GenerateArguments[] = {PresetNameArgument, AArgument, BArgument,
                                           PresetNumberArgument};

class TGenerateCommand : public TCommand {
public:
    TArguments Arguments() const override { return GenerateArguments; }
    int32_t PointLimit() const override { return MaxPoints; }

    int Run(TCommandLineHost& host, const TGivenArguments& given) override {
        const TInstanceChoice choice = InstanceChoice(given, true);
        const int32_t pointCount = GenerateInstanceFile(host, choice.A, choice.B, choice.Preset);
        const std::string path = InstanceFilePath(host, choice.A, choice.B, choice.Preset);
        WarnOfPointCount(host.Err(), choice, pointCount);
        PrintPath(host.Out(), path);
        return Done;
    }
};

} // namespace

std::unique_ptr<TCommand> NewGenerateCommand() {
    return std::make_unique<TGenerateCommand>();
}

} // namespace geninst::cli

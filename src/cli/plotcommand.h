// What the two plot commands share: the instance chosen for the title or
// the points, and the start of gnuplot's front end.
#pragma once

#include "cli/command.h"
#include "cli/instancechoice.h"
#include "cli/plotoutput.h"

namespace geninst::cli {

class TPlotCommand : public TCommand {
public:
    void Define(CLI::App& command) override;
    int Run(TCommandLineHost& host) override;

protected:
    // The command of the plot module, ShowInstance or ShowSolution.
    virtual void Show(TCommandLineHost& host, int32_t A, int32_t B) = 0;
    // The pictures' name in tmp/, without extension.
    virtual const char* PictureName() const = 0;

    TInstanceArguments Instance_;

private:
    bool NoWait_ = false;
    bool Verbose_ = false;
    TOutputOption Output_;
};

} // namespace geninst::cli

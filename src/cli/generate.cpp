#include "cli/generate.h"

#include "cli/instancechoice.h"
#include "instance/instancefile.h"

#include <cstdio>

namespace geninst::cli {

namespace {

class TGenerateCommand : public TCommand {
public:
    void Define(CLI::App& command) override { Instance_.Define(command, true); }

    int Run(TCommandLineHost& host) override {
        const TInstanceChoice choice = Instance_.Choice();
        GenerateInstanceFile(host, choice.A, choice.B, choice.Preset);
        std::printf("%s\n", InstanceFilePath(host, choice.A, choice.B, choice.Preset).c_str());
        return Done;
    }

private:
    TInstanceArguments Instance_;
};

} // namespace

std::unique_ptr<TCommand> NewGenerateCommand() {
    return std::make_unique<TGenerateCommand>();
}

} // namespace geninst::cli

// short_work generate|export|check FOLDER [SOLUTION]: the work of
// geninst-cli's short commands on the program folder FOLDER (ending in "/"),
// without the command line: `generate H5`, `export H5 --capacity 100` and
// `check --a 50 --b 10 --sol SOLUTION --capacity 300`, each printing what
// the command prints. Beside empty_main it shows what the work itself costs
// a process.
#include "cli/checkreport.h"
#include "instance/instancefile.h"
#include "platform/systemhost.h"
#include "vrplib/checker.h"
#include "vrplib/vrpfile.h"

#include <string_view>
#include <unistd.h>

namespace {

using namespace geninst;

class TBenchHost : public TSystemHost {
public:
    using TSystemHost::TSystemHost;
    void ShowMessage(const std::string&) override {}
};

void Print(std::string_view text) {
    if (write(1, text.data(), text.size()) < 0) _exit(1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string_view command = argv[1];
    TBenchHost host(argv[2]);
    if (command == "generate") {
        GenerateInstanceFile(host, 36, 10, 5);
        Print(InstanceFilePath(host, 36, 10, 5) + '\n');
    } else if (command == "export") {
        const std::string path = VrpFilePath(host, 36, 10, 5);
        ExportVrpFile(host, path, 36, 10, 5, {100, std::nullopt});
        Print(path + '\n');
    } else if (command == "check" && argc == 4) {
        TPointTable table;
        GenerateInstancePoints(host, table, 50, 10);
        const TCvrpSolution solution = ReadCvrpSolution(argv[3], 50, 10);
        TCvrpInstance instance = FamilyInstance(table, 50, 10, 0);
        instance.Capacity = 300;
        Print(cli::CheckTable(CheckSolution(instance, solution, TRounding::Nint)));
    } else {
        return 2;
    }
    return 0;
}

// The parts of a program folder: the folder as it is given (ending in
// PathSeparator), with the names of its parts put after it as they are, so
// that every path keeps the bytes of the folder given.
#pragma once

#include "platform/host.h"

#include <string>
#include <utility>

namespace geninst::platform {

class TProgramFolder {
public:
    explicit TProgramFolder(std::string folder) : Folder_(std::move(folder)) {}

    const std::string& Path() const { return Folder_; }
    // Each ending in PathSeparator.
    std::string Data() const { return Folder_ + "Data" + PathSeparator; }
    std::string Solution() const { return Folder_ + "Solution" + PathSeparator; }
    std::string Tmp() const { return Folder_ + "tmp" + PathSeparator; }
    std::string Gnuplot() const { return Folder_ + "gnuplot" + PathSeparator; }
    // The folder of gnuplot's front end.
    std::string FrontEndFolder() const { return Gnuplot() + "bin" + PathSeparator; }

private:
    std::string Folder_;
};

} // namespace geninst::platform

/*
 * Writes out gathered text and formats problem lines and paths.
 */
#include "cli/output.h"

#include "cli/shownpath.h"
#include "platform/commandline.h"

namespace geninst::cli {

void TOutputText::Flush() {
    if (!Write_ || Text_.empty()) return;
    // Earlier results go out first, keeping the two streams in order.
    if (Before_) Before_->Flush();
    // After a failed write, later text is dropped unwritten but still cleared.
    if (State_ == TStreamWrite::Written) State_ = Write_(Text_);
    Text_.clear();
}

void SayProblem(TOutputText& err, const std::string& text) {
    err << "geninst-cli: " << text << '\n';
}

std::string PrintedPath(const std::string& path) {
    return path.empty() ? path : ShownPath(AbsolutePath(path));
}

void PrintPath(TOutputText& out, const std::string& path) {
    out << PrintedPath(path) << '\n';
}

} // namespace geninst::cli

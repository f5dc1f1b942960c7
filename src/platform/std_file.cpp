// The file calls that the standard library makes alike on every system.
// Paths are UTF-8 text wherever they are given.
#include "platform/file.h"

#include <filesystem>
#include <system_error>

namespace geninst::platform {

namespace {

namespace fs = std::filesystem;

// The char8_t text makes the path class decode it as UTF-8; a plain std::string would be read in
// the system's native narrow encoding.
fs::path PathOf(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string TextOf(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

bool IsThere(const std::string& path) {
    std::error_code error;
    // The link itself is looked at, so a dangling one counts as there; so does a name whose status
    // cannot be read, since only not_found gives false.
    return fs::symlink_status(PathOf(path), error).type() != fs::file_type::not_found;
}

bool LeadsSomewhere(const std::string& path) {
    std::error_code error;
    // Follows links: a dangling one gives false, as does an error.
    return fs::exists(PathOf(path), error);
}

bool IsPlainFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(PathOf(path), error);
}

bool FileSize(const std::string& path, std::uintmax_t& size) {
    std::error_code error;
    const std::uintmax_t found = fs::file_size(PathOf(path), error);
    // On failure `size` keeps the caller's value.
    if (error) return false;
    size = found;
    return true;
}

bool FileWriteTime(const std::string& path, TFileTime& written) {
    std::error_code error;
    const fs::file_time_type found = fs::last_write_time(PathOf(path), error);
    if (error) return false;
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it is cut to TFileTime's precision.
    written =
        std::chrono::time_point_cast<TFileTime::duration>(fs::file_time_type::clock::to_sys(found));
    return true;
}

void MakeFoldersOnTheWayTo(const std::string& path) {
    std::error_code ignored;
    fs::create_directories(PathOf(path).parent_path(), ignored);
}

bool MakeFolder(const std::string& path, std::string& failure) {
    std::error_code error;
    // A folder that already exists gives false without an error and counts as success; the parent
    // must exist beforehand.
    if (!fs::create_directory(PathOf(path), error) && error) {
        failure = error.message();
        return false;
    }
    return true;
}

std::string NormalPath(const std::string& path) {
    fs::path normal = PathOf(path).lexically_normal();
    // "a/b/" loses its trailing separator and becomes "a/b"; a bare root "/" has no relative part
    // and stays.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return TextOf(normal);
}

std::string JoinPath(const std::string& folder, const std::string& relative) {
    // An absolute `relative` replaces `folder` altogether.
    return TextOf(PathOf(folder) / PathOf(relative));
}

std::string WithSystemSeparators(const std::string& path) {
    return TextOf(PathOf(path).make_preferred());
}

bool MakeLink(const std::string& target, const std::string& link, std::string& failure) {
    std::error_code error;
    fs::create_symlink(PathOf(target), PathOf(link), error);
    if (error) {
        failure = error.message();
        return false;
    }
    return true;
}

} // namespace geninst::platform

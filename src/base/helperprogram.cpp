/*
 * Finds a helper program from the location of the running program alone.
 */
#include "base/helperprogram.h"

#include <filesystem>
#include <system_error>

namespace velmora {

std::string HelperProgramPath(const std::string &name)
{
    std::error_code error;
    // If the link cannot be read, `self` is empty, so `beside` becomes the bare name, resolved
    // against the working folder.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path programFolder = self.parent_path();
    const std::filesystem::path beside = programFolder / name;
    if (std::filesystem::exists(beside, error))
        return beside.string();
    // For /usr/bin/velmora this is /usr/lib/velmora/NAME.
    const std::filesystem::path installed = programFolder.parent_path() / "lib" / "velmora" / name;
    if (std::filesystem::exists(installed, error))
        return installed.string();
    return beside.string();
}

}  // namespace velmora

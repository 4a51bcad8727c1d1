#include "loader/private_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "host/process/instance_number.h"
#include "loader/system.h"

namespace loader {
namespace {

constexpr std::string_view kPrefix = "korvalith-";
constexpr std::string_view kUnique = "XXXXXX";
constexpr std::size_t kLongestNumber = 9;

// "korvalith-<number>-XXXXXX", where the last six are what mkdtemp chose.
std::optional<int> InstanceOf(std::string_view name) {
    if (!name.starts_with(kPrefix)) return std::nullopt;
    name.remove_prefix(kPrefix.size());
    const std::size_t digits = name.find_first_not_of("0123456789");
    if (digits == 0 || digits > kLongestNumber || name.size() != digits + 1 + kUnique.size() || name[digits] != '-')
        return std::nullopt;
    return std::atoi(std::string(name.substr(0, digits)).c_str());
}

// The number is ours now, so whoever held it before has ended.
void RemoveAbandoned(const std::string& parent, int instance) {
    for (const std::string& name : ListDirectory(parent)) {
        const std::optional<int> owner = InstanceOf(name);
        if (!owner || (*owner != instance && host::InstanceNumber::IsLive(*owner))) continue;
        const std::string path = parent + '/' + name;
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()) RemoveTree(path);
    }
}

}  // namespace

PrivateDirectory::PrivateDirectory(std::optional<int> instance) {
    const std::string middle = instance ? std::to_string(*instance) + '-' : std::string();
    for (std::string parent : {EnvironmentOr("TMPDIR", ""), std::string("/tmp"), EnvironmentOr("QV", "")}) {
        if (!parent.starts_with('/')) continue;
        while (parent.ends_with('/')) parent.pop_back();
        if (instance) RemoveAbandoned(parent, *instance);
        std::string pattern = parent + '/' + std::string(kPrefix) + middle + std::string(kUnique);
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
            return;
        }
    }
}

PrivateDirectory::~PrivateDirectory() {
    if (!path_.empty()) RemoveTree(path_);
}

}  // namespace loader

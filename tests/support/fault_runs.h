// Runs of the programs under the fault-injection preload (support/fault_injection.cpp),
// and the whole trees of folders they leave, to compare.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/process_launcher.h"
#include "support/temp_folder.h"

namespace korvanth::testing {

/// Every file under a folder, hidden ones too, by its path inside it; a folder is an
/// entry ending in "/".
using Tree = std::map<std::string, std::string>;

/// The tree under `folder`; none when it does not exist.
inline Tree treeOf(const std::filesystem::path& folder) {
    Tree tree;
    std::error_code missing;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, missing);
         entry != std::filesystem::recursive_directory_iterator(); ++entry) {
        const std::string name = std::filesystem::relative(entry->path(), folder).string();
        if (entry->is_directory()) {
            tree[name + "/"] = "";
        } else {
            tree[name] = readWholeFile(entry->path().string());
        }
    }
    return tree;
}

/// Makes `folder` hold `tree` (over what it holds).
inline void copyTree(const Tree& tree, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : tree) {
        if (name.back() == '/') {
            std::filesystem::create_directories(folder / name);
        } else {
            writeWholeFile((folder / name).string(), bytes);
        }
    }
}

/// A listing of `sectors` sectors as korvanth writes it, of one fixed seed.
inline std::string seededListing(int sectors) {
    TempFolder folder;
    const RunResult made = runCommand({KORVANTH_BINARY, "--seed", "12:00:00", "--sectors",
                                       std::to_string(sectors), "--output", "l.dat", "--quiet"},
                                      folder.path);
    EXPECT_EQ(made.exitStatus, 0) << made.errors;
    return readWholeFile(folder.file("l.dat"));
}

/// Runs `command` in `folder` under the fault preload: failing `fault` (NAME:K:ERRNO)
/// when given, writing the call counts to `counts` when given.
inline RunResult runIn(const std::filesystem::path& folder, std::vector<std::string> command,
                       const std::string& fault = "", const std::string& counts = "") {
    testing::Launch launch;
    launch.command = std::move(command);
    launch.folder = folder;
    launch.environment = {"LD_PRELOAD=" FAULT_INJECTION_LIBRARY};
    if (!fault.empty()) launch.environment.push_back("KORVANTH_FAULT=" + fault);
    if (!counts.empty()) launch.environment.push_back("KORVANTH_FAULT_COUNTS=" + counts);
    return testing::run(launch);
}

}  // namespace korvanth::testing

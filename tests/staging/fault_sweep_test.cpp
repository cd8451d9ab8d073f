// The programs' file work under every call that can fail: a preload fails the k-th call
// of one C library function, for every k a clean run makes, and each run must end with
// the folder (or the disc file) in a state it may be in and say so truthfully.
// Conversions that run at once into one folder must each leave one whole output.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/fault_runs.h"

namespace korvanth {
namespace {

namespace fs = std::filesystem;
using testing::copyTree;
using testing::readWholeFile;
using testing::runIn;
using testing::RunResult;
using testing::TempFolder;
using testing::Tree;
using testing::treeOf;
using testing::writeWholeFile;

// How many calls of each function a run made, from the preload's count file.
std::map<std::string, int> callCounts(const std::string& file) {
    std::map<std::string, int> counts;
    for (const std::string& line : testing::splitLines(readWholeFile(file))) {
        const std::size_t space = line.find(' ');
        counts[line.substr(0, space)] = std::stoi(line.substr(space + 1));
    }
    return counts;
}

// Runs `check(fault)` for every fault, a few at a time; the failures it returns are
// gathered and reported on the test's own thread.
std::vector<std::string> sweep(const std::vector<std::string>& faults,
                               const std::function<std::string(const std::string&)>& check) {
    std::vector<std::string> failures(faults.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned count = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned worker = 0; worker < count; ++worker) {
        workers.emplace_back([&] {
            for (std::size_t index = next++; index < faults.size(); index = next++) {
                failures[index] = check(faults[index]);
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    std::erase(failures, "");
    return failures;
}

// Each of the chosen functions that the run called, at each of its calls, with each errno.
std::vector<std::string> faultsOf(const std::map<std::string, int>& counts,
                                  const std::vector<std::string>& functions,
                                  const std::vector<std::string>& errnos, std::map<std::string, int>& swept) {
    std::vector<std::string> faults;
    for (const std::string& function : functions) {
        const auto found = counts.find(function);
        if (found == counts.end() || found->second == 0) continue;
        for (const std::string& error : errnos) {
            for (int call = 1; call <= found->second; ++call) {
                faults.push_back(function + ":" + std::to_string(call) + ":" + error);
            }
        }
        swept[function] = found->second;
    }
    return faults;
}

std::string sweptText(const std::map<std::string, int>& swept) {
    std::string text;
    for (const auto& [function, calls] : swept) text += " " + function + " " + std::to_string(calls);
    return text;
}

// Every conversion here goes without the seed search (--no-seed): it writes nothing to
// the folder, and its calls would shift the counts of the folder's own.
const std::string mapBinary = KORVANTH_MAP_BINARY;
const std::string korvanthBinary = KORVANTH_BINARY;

// The folder a conversion of `listing` makes in `old` (a folder's tree, or none).
Tree convertedTree(const std::string& listing, const Tree* old) {
    TempFolder folder;
    writeWholeFile(folder.file("new.dat"), listing);
    if (old != nullptr) copyTree(*old, folder.path / "out");
    const RunResult made =
        testing::runCommand({mapBinary, "--no-seed", "-q", "-o", "out", "new.dat"}, folder.path);
    EXPECT_EQ(made.exitStatus, 0) << made.errors;
    return treeOf(folder.path / "out");
}

const std::vector<std::string> sweptErrnos{"EIO", "ENOSPC"};

// The calls that decide what the folder holds; read is the listing's own.
const std::vector<std::string> folderFunctions{
    "open",      "openat",  "read",      "write", "close",  "fsync", "fdatasync", "rename",  "renameat",
    "renameat2", "unlink",  "unlinkat",  "rmdir", "remove", "mkdir", "mkdirat",   "mkdtemp", "opendir",
    "fdopendir", "readdir", "readdir64", "flock", "chmod",  "lstat", "stat"};

struct FolderSweep {
    const char* name;
    bool existing;  // into a folder holding an older conversion and a user's file
    int sectors;    // of the new listing; the older one has three
};

// The new output or the old folder, a message whenever it failed and never a word of
// success, and no staging folder anywhere: only when the commit was made and the old
// files could not be removed does their folder stay, and the message says where.
TEST(FaultSweep, ConversionLeavesTheFolderOldOrWhollyNewUnderEveryFailingCall) {
    const std::string listing = testing::seededListing(2);
    Tree old = convertedTree(testing::seededListing(3), nullptr);
    old["notes.txt"] = "the game master's notes";
    for (const FolderSweep& test : {FolderSweep{"existing", true, 2}, FolderSweep{"new", false, 2}}) {
        SCOPED_TRACE(test.name);
        const Tree expected = convertedTree(listing, test.existing ? &old : nullptr);
        const std::string success = "korvanth-map: 2 sectors of quadrant 1 -> out/index.html\n";
        const auto prepare = [&](const TempFolder& folder) {
            writeWholeFile(folder.file("new.dat"), listing);
            if (test.existing) copyTree(old, folder.path / "out");
        };
        TempFolder clean;
        prepare(clean);
        const RunResult counted =
            runIn(clean.path, {mapBinary, "--no-seed", "-o", "out", "new.dat"}, "", clean.file("counts"));
        ASSERT_EQ(counted.exitStatus, 0) << counted.errors;
        ASSERT_TRUE(treeOf(clean.path / "out") == expected);
        std::map<std::string, int> swept;
        const std::vector<std::string> faults =
            faultsOf(callCounts(clean.file("counts")), folderFunctions, sweptErrnos, swept);
        std::atomic<int> failed{0};
        std::atomic<int> leftOver{0};
        const std::vector<std::string> broken = sweep(faults, [&](const std::string& fault) -> std::string {
            TempFolder folder;
            prepare(folder);
            const RunResult result =
                runIn(folder.path, {mapBinary, "--no-seed", "-o", "out", "new.dat"}, fault);
            const Tree now = treeOf(folder.path / "out");
            const std::vector<std::string> beside = testing::folderContents(folder.path);
            const std::string seen =
                fault + ": exit " + std::to_string(result.exitStatus) + ", " + result.errors;
            const bool noneBeside = beside == std::vector<std::string>{"new.dat", "out"} ||
                                    (!test.existing && beside == std::vector<std::string>{"new.dat"});
            if (!noneBeside) return seen + "left beside the folder";
            if (result.exitStatus == 0)
                return result.errors == success && now == expected ? "" : seen + "a wrong success";
            ++failed;
            if (result.exitStatus != 1 || !result.errors.starts_with("korvanth-map: ") ||
                result.errors.find("->") != std::string::npos ||
                std::count(result.errors.begin(), result.errors.end(), '\n') != 1) {
                return seen + "not reported as a failure";
            }
            const Tree before = test.existing ? old : Tree{};
            if (now == before) return "";
            // The commit was made; only the removal of what it replaced failed.
            const std::string but = "korvanth-map: the new files are in out, but cannot remove out/";
            if (!result.errors.starts_with(but)) return seen + "the folder is neither old nor new";
            const std::string leftover =
                result.errors.substr(but.size(), result.errors.find(':', but.size()) - but.size());
            Tree rest = now;
            std::erase_if(rest, [&](const auto& entry) { return entry.first.starts_with(leftover); });
            ++leftOver;
            return rest == expected ? "" : seen + "new, but not whole";
        });
        for (const std::string& failure : broken) ADD_FAILURE() << failure;
        std::printf(
            "[ swept ] %s folder, %zu runs (EIO and ENOSPC at every call of%s): %d failed as they should, "
            "%d of them after the commit, leaving the old files\n",
            test.name, faults.size(), sweptText(swept).c_str(), failed.load(), leftOver.load());
    }
}

// A disc file holds the start of the listing, exactly, and the report names the failure
// as the fatal-error table words it for that errno, at the address of the call.
TEST(FaultSweep, DiscRunKeepsAnExactPrefixAndNamesTheFailureUnderEveryFailingWriteAndClose) {
    const std::vector<std::string> command{korvanthBinary, "--seed", "12:00:00", "--output", "F", "--quiet"};
    TempFolder clean;
    const RunResult counted = runIn(clean.path, command, "", clean.file("counts"));
    ASSERT_EQ(counted.exitStatus, 0) << counted.errors;
    const std::string listing = readWholeFile(clean.file("F"));
    ASSERT_FALSE(listing.empty());
    const std::map<std::string, std::string> reports{
        {"write:EIO", "korvanth: Disk-media error in module VARLO    at address 1A2F:02B4\n"},
        {"write:ENOSPC", "korvanth: Disk full in module VARLO    at address 1A2F:02B4\n"},
        {"close:EIO", "korvanth: Disk-media error in module VARLO    at address 1A2F:0310\n"},
        {"close:ENOSPC", "korvanth: Disk full in module VARLO    at address 1A2F:0310\n"},
    };
    std::map<std::string, int> swept;
    const std::vector<std::string> faults =
        faultsOf(callCounts(clean.file("counts")), {"write", "close"}, sweptErrnos, swept);
    std::atomic<int> failed{0};
    const std::vector<std::string> broken = sweep(faults, [&](const std::string& fault) -> std::string {
        TempFolder folder;
        const RunResult result = runIn(folder.path, command, fault);
        const std::string file = readWholeFile(folder.file("F"));
        const std::string seen = fault + ": exit " + std::to_string(result.exitStatus) + ", " + result.errors;
        if (result.exitStatus == 0)
            return file == listing && result.errors.empty() ? "" : seen + "a wrong success";
        ++failed;
        if (!listing.starts_with(file)) return seen + "not a prefix of the listing";
        const std::string kind = fault.substr(0, fault.find(':')) + fault.substr(fault.rfind(':'));
        return result.exitStatus == 1 && result.errors == reports.at(kind) ? "" : seen + "a wrong report";
    });
    for (const std::string& failure : broken) ADD_FAILURE() << failure;
    std::printf(
        "[ swept ] disc run, %zu runs (EIO and ENOSPC at every call of%s): %d failed as they should\n",
        faults.size(), sweptText(swept).c_str(), failed.load());
}

// Two listings converted again and again into one folder at once: each conversion says
// it succeeded, and the folder then holds one listing's whole output, never a mixture.
TEST(FaultSweep, ConversionsAtOnceIntoOneFolderEachLeaveOneWholeOutput) {
    if (testing::addressSanitized) GTEST_SKIP() << "hundreds of races take too long under the sanitizers";
    const std::string two = testing::seededListing(2);
    const std::string three = testing::seededListing(3);
    Tree old = convertedTree(testing::seededListing(1), nullptr);
    old["notes.txt"] = "the game master's notes";
    Tree fromTwo = convertedTree(two, &old);
    Tree fromThree = convertedTree(three, &old);
    ASSERT_NE(fromTwo, fromThree);
    const Tree newTwo = convertedTree(two, nullptr);
    const Tree newThree = convertedTree(three, nullptr);
    constexpr int races = 300;
    std::vector<std::string> names;
    for (int race = 0; race < races; ++race) names.push_back(std::to_string(race));
    std::atomic<int> newFolders{0};
    const std::vector<std::string> broken = sweep(names, [&](const std::string& name) -> std::string {
        // Half the races are into a folder that does not exist yet.
        const bool existing = std::stoi(name) % 2 == 0;
        TempFolder folder;
        writeWholeFile(folder.file("two.dat"), two);
        writeWholeFile(folder.file("three.dat"), three);
        if (existing) copyTree(old, folder.path / "out");
        testing::Launch first;
        first.command = {mapBinary, "--no-seed", "-q", "-o", "out", "two.dat"};
        first.folder = folder.path;
        testing::Launch second = first;
        second.command.back() = "three.dat";
        testing::Process one(first);
        testing::Process other(second);
        one.closeInput();
        other.closeInput();
        const int ends = one.wait().exitStatus * 10 + other.wait().exitStatus;
        if (ends != 0) return name + ": exits " + std::to_string(ends) + ", " + one.errors() + other.errors();
        Tree now = treeOf(folder.path / "out");
        if (!existing) {
            ++newFolders;
            // A new folder holds no user's file, and the older maps were never there.
            return now == newTwo || now == newThree ? "" : name + ": mixed";
        }
        return now == fromTwo || now == fromThree ? "" : name + ": mixed";
    });
    for (const std::string& failure : broken) ADD_FAILURE() << failure;
    std::printf("[ raced ] %d races of two conversions (%d into a new folder): %zu mixed or failed\n", races,
                newFolders.load(), broken.size());
}

}  // namespace
}  // namespace korvanth

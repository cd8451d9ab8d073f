// A staged folder reaches its place whole or not at all: a new folder appears with
// everything in it, an existing one takes the staged entries and loses only the stale
// ones it is told of, and a refused commit changes nothing.
#include "staging/staged_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace korvanth {
namespace {

namespace fs = std::filesystem;
using testing::folderContents;
using testing::readWholeFile;
using testing::writeWholeFile;

// Drives the staging calls in order: openStaging fills a StagingFolder, stage() and
// makeStagedFolder put entries in it, commitStaging moves them into place given the stale names,
// and discardStaging ends the run, after a refused commit as well as a successful one. The tests
// then compare folder listings, and in places file bytes, with what should be left. stage() takes
// one file through begin, write and end; its ASSERT_TRUE leaves only stage() itself, so the
// calling test runs on after a failure there. A nested name such as "run/b.txt" is staged after
// makeStagedFolder has made "run".
void stage(const StagingFolder& staging, const std::string& name, const std::string& bytes) {
    std::string error;
    StagedFile file;
    ASSERT_TRUE(beginStagedFile(staging, name, file, error)) << error;
    ASSERT_TRUE(writeStagedFile(file, bytes, error)) << error;
    ASSERT_TRUE(endStagedFile(file, error)) << error;
}

TEST(StagedFolder, NewFolderAppearsWithEverythingStagedAndNothingBeside) {
    testing::TempFolder folder;
    StagingFolder staging;
    std::string error;
    ASSERT_TRUE(openStaging(folder.file("out/"), "writer", staging, error)) << error;
    // Opening the staging must not create the destination: "out" may appear only with the commit.
    EXPECT_FALSE(fs::exists(folder.path / "out"));
    stage(staging, "a.txt", "one");
    ASSERT_TRUE(makeStagedFolder(staging, "run", error)) << error;
    stage(staging, "run/b.txt", "two");
    // No "stale.txt" exists here, so a stale name that matches nothing must not make the commit
    // fail.
    ASSERT_TRUE(commitStaging(staging, {"stale.txt"}, error)) << error;
    ASSERT_TRUE(discardStaging(staging, error)) << error;
    EXPECT_EQ(folderContents(folder.path), std::vector<std::string>{"out"});
    // The parentheses keep the comma inside the braces from splitting the macro's arguments; a
    // list of one name needs none.
    EXPECT_EQ(folderContents(folder.path / "out"), (std::vector<std::string>{"a.txt", "run"}));
    EXPECT_EQ(readWholeFile(folder.file("out/run/b.txt")), "two");
}

// The staged entries replace their namesakes, a staged folder merges into the folder of
// its name, the stale names go from both where nothing staged took their place, and
// everything else stays.
TEST(StagedFolder, ExistingFolderLosesOnlyTheStaleNamesNotStaged) {
    testing::TempFolder folder;
    const fs::path out = folder.path / "out";
    fs::create_directories(out / "run");
    // "old-1" lies in both folders and will be named stale, "old-2" will be both stale and staged,
    // and the two keep.txt are neither.
    for (const char* name : {"a.txt", "keep.txt", "old-1", "old-2", "run/old-1", "run/keep.txt"}) {
        writeWholeFile((out / name).string(), "old");
    }
    StagingFolder staging;
    std::string error;
    ASSERT_TRUE(openStaging(out.string(), "writer", staging, error)) << error;
    // With the destination already there, the staging folder lies inside it, under a hidden name
    // that carries the writer's.
    EXPECT_EQ(fs::path(staging.staging).parent_path(), out);
    EXPECT_EQ(fs::path(staging.staging).filename().string().rfind(".writer.partial-", 0), 0u);
    stage(staging, "a.txt", "new");
    stage(staging, "old-2", "new");
    ASSERT_TRUE(makeStagedFolder(staging, "run", error)) << error;
    stage(staging, "run/b.txt", "new");
    // The stale names are bare, yet "old-1" must go from out and from out/run alike; "old-2" stays
    // because a staged file took its place.
    ASSERT_TRUE(commitStaging(staging, {"old-1", "old-2"}, error)) << error;
    ASSERT_TRUE(discardStaging(staging, error)) << error;
    EXPECT_EQ(folderContents(out), (std::vector<std::string>{"a.txt", "keep.txt", "old-2", "run"}));
    EXPECT_EQ(folderContents(out / "run"), (std::vector<std::string>{"b.txt", "keep.txt"}));
    EXPECT_EQ(readWholeFile((out / "a.txt").string()), "new");
    EXPECT_EQ(readWholeFile((out / "old-2").string()), "new");
    EXPECT_EQ(readWholeFile((out / "keep.txt").string()), "old");
}

// A folder where a file goes, or a file where a folder goes, stops the commit before
// anything moves.
TEST(StagedFolder, EntryOfTheWrongKindInTheWayChangesNothing) {
    struct Case {
        const char* inTheWay;  // made as a folder when it ends in '/'
        const char* error;
    };
    for (const Case& test : {Case{"b.txt/", "cannot replace OUT/b.txt: it is a folder"},
                             Case{"run", "cannot replace OUT/run: it is not a folder"}}) {
        testing::TempFolder folder;
        const fs::path out = folder.path / "out";
        fs::create_directories(out);
        writeWholeFile((out / "a.txt").string(), "old");
        const std::string inTheWay = test.inTheWay;
        if (inTheWay.back() == '/') {
            fs::create_directory(out / inTheWay);
        } else {
            writeWholeFile((out / inTheWay).string(), "old");
        }
        StagingFolder staging;
        std::string error;
        ASSERT_TRUE(openStaging(out.string(), "writer", staging, error)) << error;
        stage(staging, "a.txt", "new");
        stage(staging, "b.txt", "new");
        ASSERT_TRUE(makeStagedFolder(staging, "run", error)) << error;
        stage(staging, "run/c.txt", "new");
        // Nothing blocks a.txt, which is both staged and named stale, so a commit that moved or
        // removed entries before checking all of them would show as a lost or changed a.txt.
        EXPECT_FALSE(commitStaging(staging, {"a.txt"}, error));
        std::string expected = test.error;
        // OUT stands for the temporary path, known only at run time; its three letters are swapped
        // for it.
        expected.replace(expected.find("OUT"), 3, out.string());
        EXPECT_EQ(error, expected);
        ASSERT_TRUE(discardStaging(staging, error)) << error;
        EXPECT_EQ(readWholeFile((out / "a.txt").string()), "old");
        // Listings give folder names without a slash, so "b.txt/" is expected as "b.txt".
        const std::string kept = inTheWay.back() == '/' ? inTheWay.substr(0, inTheWay.size() - 1) : inTheWay;
        EXPECT_EQ(folderContents(out), (std::vector<std::string>{"a.txt", kept}));
    }
}

TEST(StagedFolder, DiscardLeavesTheFolderAsItWas) {
    testing::TempFolder folder;
    StagingFolder staging;
    std::string error;
    ASSERT_TRUE(openStaging(folder.file("out"), "writer", staging, error)) << error;
    stage(staging, "a.txt", "new");
    ASSERT_TRUE(discardStaging(staging, error)) << error;
    // Without a commit, neither the staging folder nor "out" itself may remain.
    EXPECT_EQ(folderContents(folder.path), std::vector<std::string>{});
}

TEST(StagedFolder, AFileOrALinkToNothingIsNoFolder) {
    testing::TempFolder folder;
    writeWholeFile(folder.file("file"), "a file");
    // A link's target need not exist when the link is made. Checks that follow links see such a
    // link as a missing path, so it needs its own refusal.
    fs::create_symlink("nowhere", folder.path / "link");
    StagingFolder staging;
    std::string error;
    EXPECT_FALSE(openStaging(folder.file("file"), "writer", staging, error));
    EXPECT_EQ(error, folder.file("file") + " exists and is not a folder");
    EXPECT_FALSE(openStaging(folder.file("link"), "writer", staging, error));
    EXPECT_EQ(error, folder.file("link") + " is a link to a folder that does not exist");
    // Both refusals must leave nothing behind, as no discard follows them.
    EXPECT_EQ(folderContents(folder.path), (std::vector<std::string>{"file", "link"}));
}

}  // namespace
}  // namespace korvanth

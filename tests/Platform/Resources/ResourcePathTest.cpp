// The file index behind resource paths: what each path finds across roots, nesting, extensions
// and links.
#include "Platform/Resources/ResourcePath.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// The roots are shared by the whole process, so the fixture saves them before each test and puts
// them back afterwards. Otherwise later tests would look in folders that are gone.
class ResourcePathTest : public ::testing::Test {
protected:
    void SetUp() override { _oldRoots = ResourcePath::Roots(); }
    void TearDown() override { ResourcePath::SetRoots(_oldRoots); }

    // Creates the parent folders first, since opening a stream does not. Most tests care only that
    // the file exists, so the text has a default.
    static void Write(const std::string& file, const std::string& text = "x") {
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file) << text;
    }
    // Find returns full paths with links resolved, so expected values are put in the same form
    // before they are compared. This matters where the temporary folder is itself reached through
    // a link.
    static std::string Canonical(const std::string& file) {
        return fs::weakly_canonical(file).generic_string();
    }

    // The first two serve as roots; the third stays outside them as a target for links.
    TempDir first, second, outside;

private:
    std::vector<std::string> _oldRoots;
};
} // namespace

TEST_F(ResourcePathTest, PathsFindTheFirstRootsFileWithOrWithoutExtension) {
    Write(first.File("Prefabs/Role/Player.json"));
    Write(second.File("Prefabs/Role/Player.json"));
    Write(second.File("Config/Shop.bytes"));
    Write(second.File("Config/Shop.json"));
    Write(second.File("Top.txt"));
    Write(second.File("Sounds/Shine Collect.wav"));
    // A root given relative and with a trailing slash names the same files.
    const std::string relativeSecond = fs::relative(second.path()).generic_string() + "/";
    // Order decides: Player.json is in both folders and must come from the first.
    ResourcePath::SetRoots({first.path(), relativeSecond});

    struct Case {
        const char* path;
        const char* hint;
        std::string expected;
    };
    // Config/Shop exists as .bytes and as .json, so the hint has to choose between them. A path
    // that spells out its extension needs no hint, and Top is found as Top.txt without one.
    const Case cases[] = {
        {"Prefabs/Role/Player", "", Canonical(first.File("Prefabs/Role/Player.json"))},
        {"Prefabs/Role/Player.json", "", Canonical(first.File("Prefabs/Role/Player.json"))},
        {"Config/Shop", ".bytes", Canonical(second.File("Config/Shop.bytes"))},
        {"Config/Shop", ".json", Canonical(second.File("Config/Shop.json"))},
        {"Config/Shop.bytes", "", Canonical(second.File("Config/Shop.bytes"))},
        {"Top", "", Canonical(second.File("Top.txt"))},
        {"Sounds/Shine Collect", ".wav", Canonical(second.File("Sounds/Shine Collect.wav"))},
        {"Prefabs/Role", "", ""}, // a folder is no resource
        {"Role/Player", "", ""},  // paths start at the root
        {"Prefabs/Role/Play", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResourcePath::Find(c.path, c.hint), c.expected) << c.path << " " << c.hint;
}

TEST_F(ResourcePathTest, LinksOutOfTheRootAreNotFollowed) {
    Write(first.File("Inside/Kept.json"));
    Write(outside.File("Secret.json"));
    Write(outside.File("Folder/Deep.json"));
    // One link to a file and one to a folder, as each is met differently when the tree is walked.
    // symlink returns 0 on success.
    ASSERT_EQ(::symlink(outside.File("Secret.json").c_str(), first.File("Inside/Secret.json").c_str()), 0);
    ASSERT_EQ(::symlink(outside.File("Folder").c_str(), first.File("Linked").c_str()), 0);
    // Set after the links are made, so they are there when the root is searched.
    ResourcePath::SetRoots({first.path()});

    EXPECT_EQ(ResourcePath::Find("Inside/Kept"), Canonical(first.File("Inside/Kept.json")));
    EXPECT_EQ(ResourcePath::Find("Inside/Secret"), "");
    EXPECT_EQ(ResourcePath::Find("Linked/Deep"), "");
}

TEST_F(ResourcePathTest, FilesWrittenLaterShowAfterARescan) {
    ResourcePath::SetRoots({first.path()});
    // Looked up before the file exists, so the lookup after the rescan has an earlier miss to
    // overcome.
    EXPECT_EQ(ResourcePath::Find("Late"), "");
    Write(first.File("Late.json"));
    ResourcePath::Rescan();
    EXPECT_EQ(ResourcePath::Find("Late"), Canonical(first.File("Late.json")));
}

// A start's source folder read ahead on a thread: the first read of that folder takes
// those entries (what the folder held when the thread read it); any other read, a read
// asking more, or one after the start, reads the disk.
#include "controls/models/FolderRead.h"
#include "support/TempDrives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using controls::EndReadAhead;
using controls::ReadAhead;
using controls::ReadFolder;

std::vector<std::string> Names(const std::vector<platform::FindData>& found)
{
    std::vector<std::string> names;
    for (const auto& f : found)
        names.push_back(f.name);
    std::sort(names.begin(), names.end());
    return names;
}

class ReadAheadTest : public ::testing::Test {
protected:
    ReadAheadTest()
    {
        drives.WriteFile("C:\\Src\\a.xml", "x");
        drives.WriteFile("C:\\Other\\o.xml", "x");
    }
    ~ReadAheadTest() override { EndReadAhead(); }
    // Lists `folder` with `needed`; a file made after the read ahead tells which it was.
    std::vector<std::string> Read(const char* folder, std::uint32_t needed = platform::attr::Directory)
    {
        std::vector<platform::FindData> found;
        EXPECT_EQ(ReadFolder(folder, found, needed), 0) << folder;
        return Names(found);
    }
    testsupport::TempDrives drives{"c"};
};

TEST_F(ReadAheadTest, TheFirstReadOfThatFolderTakesItOnce)
{
    ReadAhead("C:\\Src");
    EXPECT_EQ(Read("C:\\Other"), std::vector<std::string>{"o.xml"});   // another folder: from disk
    drives.WriteFile("C:\\Src\\b.xml", "x");
    // Taken: what the folder held when the thread read it, before or after b.xml came.
    const std::vector<std::string> first = Read("C:\\Src");
    EXPECT_TRUE(first == std::vector<std::string>{"a.xml"} || first == (std::vector<std::string>{"a.xml", "b.xml"}))
        << ::testing::PrintToString(first);
    // Once only: the next read sees the disk.
    EXPECT_EQ(Read("C:\\Src"), (std::vector<std::string>{"a.xml", "b.xml"}));
}

TEST_F(ReadAheadTest, NeverGivesAnOldListingAfterTheStartOrWithoutTheBitsAsked)
{
    ReadAhead("C:\\Src");
    drives.WriteFile("C:\\Src\\b.xml", "x");
    // A read asking a bit the read ahead did not carry reads the disk.
    EXPECT_EQ(Read("C:\\Src", platform::attr::ReadOnly), (std::vector<std::string>{"a.xml", "b.xml"}));

    ReadAhead("C:\\Src");
    drives.WriteFile("C:\\Src\\c.xml", "x");
    EndReadAhead();
    EXPECT_EQ(Read("C:\\Src"), (std::vector<std::string>{"a.xml", "b.xml", "c.xml"}));
}

TEST_F(ReadAheadTest, AFolderThatCannotBeReadGivesItsCodeAsADirectReadWould)
{
    std::vector<platform::FindData> direct;
    const int code = ReadFolder("C:\\Missing", direct, platform::attr::Directory);
    ASSERT_NE(code, 0);
    ReadAhead("C:\\Missing");
    std::vector<platform::FindData> found;
    EXPECT_EQ(ReadFolder("C:\\Missing", found, platform::attr::Directory), code);
    EXPECT_TRUE(found.empty());
}

} // namespace

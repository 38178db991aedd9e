// The shader node's answers to the panel and the host, seen through the built library.
#include <gtest/gtest.h>

#include "support/plugin_fixture.h"

namespace {

struct Row {
  std::string label;
  std::string value;
};

std::vector<Row> panelRows(const ShaderNode& node) {
  std::vector<Row> rows;
  for (int32_t row = 0; row < kInfoRows; ++row) {
    rows.push_back(
        {node.parameter(kFirstInfoLabel + 2 * row), node.parameter(kFirstInfoValue + 2 * row)});
  }
  return rows;
}

// The panel's fifteen rows: the given ones, then empty rows.
std::vector<Row> expectedRows(std::vector<Row> shown) {
  shown.resize(kInfoRows);
  return shown;
}

bool operator==(const Row& a, const Row& b) {
  return a.label == b.label && a.value == b.value;
}

std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << '"' << row.label << "\" \"" << row.value << '"';
}

const std::vector<Row> kIesRows = {
    {"TEST: ", " ORV-1"},
    {"MANUFAC: ", " Orvane test lamps"},
    {"Init. rated lumens: ", "1000"},
    {"Candela factor: ", "1"},
    {"Vertical angles: ", "5"},
    {"Horiz. angles: ", "3"},
    {"Unit: ", "Metres"},
};

}  // namespace

TEST(NodeMessagesTest, TheFileChoiceFillsThePanel) {
  std::vector<Row> manyRows;
  for (int k = 1; k <= 12; ++k) {
    const std::string number = std::string(k < 10 ? "0" : "") + std::to_string(k);
    manyRows.push_back({"K" + number + ": ", std::string(" ") + std::to_string(k)});
  }
  manyRows.push_back({"Init. rated lumens: ", "1000"});
  manyRows.push_back({"Candela factor: ", "1"});
  manyRows.push_back({"Vertical angles: ", "3"});  // the 15th row; the last two are not shown

  struct Case {
    const char* name;
    const char* text;  // null: no such file
    std::vector<Row> rows;
    std::string status;
  };
  const Case cases[] = {
      {"good.ies", fixtures::kIes, kIesRows, ""},
      {"many.ies", fixtures::kManyRowsIes, manyRows, ""},
      {"good.LDT",
       fixtures::kLdt,
       {{"Name: ", "Test downlight"},
        {"Number: ", "DL-5"},
        {"Company: ", "Orvane test lamps"},
        {"Type: ", "Point source with vertical axis symmetry"},
        {"Symmetry: ", "To vertical axis"},
        {"Id: ", "R-17"},
        {"Date / User: ", "2024-01-01 tester"}},
       ""},
      {"broken.ies", fixtures::kBrokenIes, {}, "Invalid IES file"},
      {"absent.ies", nullptr, {}, "Invalid IES file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory directory;
    StartedPlugin plugin;
    ASSERT_NE(plugin.node, nullptr);
    // Rows and status of an earlier choice never survive a later one.
    plugin.chooseFile(directory.write("first.ies", fixtures::kManyRowsIes));
    const std::string name = c.text ? directory.write(c.name, c.text) : directory.file(c.name);
    plugin.chooseFile(name);
    EXPECT_EQ(panelRows(*plugin.node), expectedRows(c.rows));
    EXPECT_EQ(plugin.node->parameter(kStatus), c.status);
    EXPECT_EQ(plugin.node->parameter(kFilename), name);
    EXPECT_TRUE(plugin.host.console().empty());  // no batch check ran on this node
  }
}

TEST(NodeMessagesTest, TheBatchCheckReportsTheFailingFileByItsPath) {
  ScratchDirectory lamps;
  lamps.write("a.ies", fixtures::kIes);
  lamps.write("b.ldt", fixtures::kLdt);
  const std::string broken = lamps.write("c.IES", fixtures::kBrokenIes);
  lamps.write("notes.txt", "not a luminaire\r\n");
  ScratchDirectory chosen;
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  plugin.chooseFile(chosen.write("chosen.ies", fixtures::kIes));

  plugin.checkDirectory(lamps.path().string());
  plugin.checkDirectory(lamps.path().string());

  const std::vector<std::string> pair = {
      "--- starting multicheck ---",
      broken + " - IES: TILT not found",
      "--- done checking 3 files ---",
  };
  std::vector<std::string> twice = pair;
  twice.insert(twice.end(), pair.begin(), pair.end());
  EXPECT_EQ(plugin.host.console(), twice);
  EXPECT_EQ(plugin.host.dialogTitles(), (std::vector<std::string>{"select", "select"}));
  EXPECT_EQ(panelRows(*plugin.node), expectedRows(kIesRows));  // not refreshed by the batch
  EXPECT_EQ(plugin.node->parameter(kStatus), "IES: TILT not found");

  // From now on this node's reader errors reach the console, also at a file choice.
  plugin.host.clearConsole();
  plugin.chooseFile(broken);
  EXPECT_EQ(plugin.host.console(), std::vector<std::string>{broken + " - IES: TILT not found"});
  EXPECT_EQ(plugin.node->parameter(kStatus), "Invalid IES file");
}

TEST(NodeMessagesTest, ADirectoryWithoutLuminaireFilesCountsNone) {
  ScratchDirectory empty;
  empty.write("readme.txt", "nothing\r\n");
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  plugin.checkDirectory(empty.path().string());
  EXPECT_EQ(plugin.host.console(), (std::vector<std::string>{"--- starting multicheck ---",
                                                             "--- done checking 0 files ---"}));
}

TEST(NodeMessagesTest, ACancelledDirectoryDialogChecksNothing) {
  ScratchDirectory lamps;
  const std::string broken = lamps.write("broken.ies", fixtures::kBrokenIes);
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  plugin.checkDirectory(std::nullopt);
  EXPECT_EQ(plugin.host.dialogTitles().size(), 1u);
  EXPECT_TRUE(plugin.host.console().empty());
  // The node did not enter batch mode either.
  plugin.chooseFile(broken);
  EXPECT_TRUE(plugin.host.console().empty());
}

TEST(NodeMessagesTest, ReportsItsFileAsAnAssetEvenWhenEmpty) {
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  for (const std::string name : {"", "lamps/a.ies"}) {
    plugin.node->setFilename(kFilename, name);
    const std::vector<HostAsset> assets = plugin.node->collectAssets();
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0].fileName, name);
    EXPECT_EQ(assets[0].owner, plugin.node->handle());
  }
}

TEST(NodeMessagesTest, EachUpdateMessagePostsOneEvent) {
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  EXPECT_TRUE(plugin.node->message(ORVANE_MSG_UPDATE));
  EXPECT_EQ(plugin.host.eventsAdded(), 1);
  EXPECT_TRUE(plugin.node->message(ORVANE_MSG_CHANGE));
  EXPECT_EQ(plugin.host.eventsAdded(), 2);
}

TEST(NodeMessagesTest, OtherParametersButtonsAndMessagesChangeNothing) {
  ScratchDirectory lamps;
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  plugin.node->setFilename(kFilename, lamps.write("a.ies", fixtures::kIes));
  plugin.host.chosenDirectory = lamps.path().string();
  EXPECT_TRUE(plugin.node->postSetParameter(kStatus));
  EXPECT_TRUE(plugin.node->postSetParameter(kMulticheck));
  EXPECT_TRUE(plugin.node->pressButton(kFilename));
  EXPECT_TRUE(plugin.node->message(ORVANE_MSG_DESCRIPTION_COMMAND, nullptr));
  EXPECT_TRUE(plugin.node->message(ORVANE_MSG_DESCRIPTION_POSTSETPARAMETER, nullptr));
  EXPECT_TRUE(plugin.node->message(ORVANE_MSG_GETALLASSETS, nullptr));
  EXPECT_TRUE(plugin.node->message(12345));
  EXPECT_EQ(panelRows(*plugin.node), expectedRows({}));
  EXPECT_EQ(plugin.node->parameter(kStatus), "");
  EXPECT_TRUE(plugin.host.console().empty());
  EXPECT_TRUE(plugin.host.dialogTitles().empty());
  EXPECT_EQ(plugin.host.eventsAdded(), 0);
}

TEST(NodeMessagesTest, EverySampleFileLoadsThroughThePanel) {
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  int loaded = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ORVANE_SOURCE_DIR) / "samples")) {
    const std::string suffix = entry.path().extension().string();
    if (suffix != ".ies" && suffix != ".ldt") {
      continue;
    }
    SCOPED_TRACE(entry.path().string());
    plugin.chooseFile(entry.path().string());
    EXPECT_EQ(plugin.node->parameter(kStatus), "");
    EXPECT_NE(plugin.node->parameter(kFirstInfoLabel), "");
    ++loaded;
  }
  EXPECT_GT(loaded, 0);
}

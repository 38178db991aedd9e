// The loading entry: name resolution, the suffix check and the console switch.
#include "files/read_ies_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "diagnostics/debug_helper.h"
#include "support/deadline.h"
#include "support/load_luminaire.h"
#include "support/luminaire_text.h"
#include "support/temporary_directory.h"
#include "support/test_host.h"

namespace {

// One horizontal angle, so a read leaves two rows of two values.
const std::string kLamp = IesFile{
    .header = {"IESNA:LM-63-2002", "[TEST] 1"},
    .vertical = {0, 90},
    .values = {10, 5}}.text();
// A different grid, to tell which file was read.
const std::string kOtherLamp = IesFile{.vertical = {0, 90}, .values = {5, 10}}.text();

const std::vector<Real> kLampGrid = {1, 0.5, 1, 0.5};
const std::vector<Real> kOtherLampGrid = {0.5, 1, 0.5, 1};

}  // namespace

TEST(ReadIesFileTest, AMissingFileIsFoundNextToTheDocumentOrInItsTexFolder) {
  struct Case {
    const char* name;
    const char* besideDocument;  // a file "lamp.ies" beside the document, or none
    const char* inTexFolder;     // the same in its "tex" folder
    const char* found;           // the name that is read and stored, relative to the folder
  };
  const Case cases[] = {
      {"beside the document", "scene/lamp.ies", "scene/tex/lamp.ies", "scene/lamp.ies"},
      {"in the tex folder", nullptr, "scene/tex/lamp.ies", "scene/tex/lamp.ies"},
  };
  for (const Case& c : cases) {
    TestHost host;
    TemporaryDirectory folder;
    if (c.besideDocument != nullptr) {
      folder.write(c.besideDocument, kLamp);
    }
    folder.write(c.inTexFolder, c.besideDocument != nullptr ? kOtherLamp : kLamp);
    host.documentPath = (folder.path() / "scene").string();
    BaseContainer container;
    IesData data;
    EXPECT_EQ(readIesFile(data, Filename("/elsewhere/lamps/lamp.ies"), &container, 0), 1) << c.name;
    EXPECT_EQ(data.values, kLampGrid) << c.name;
    EXPECT_EQ(container.GetFilename(ORVANE_FILENAME), fileNameOf(folder.file(c.found))) << c.name;
    EXPECT_FALSE(container.Contains(ORVANE_STATUS)) << c.name;
  }
}

TEST(ReadIesFileTest, AnExistingNameIsUsedUnchanged) {
  TestHost host;
  TemporaryDirectory folder;
  const Filename given = fileNameOf(folder.write("lamps/lamp.ies", kLamp));
  folder.write("scene/lamp.ies", kOtherLamp);
  host.documentPath = (folder.path() / "scene").string();
  BaseContainer container;
  IesData data;
  EXPECT_EQ(readIesFile(data, given, &container, 0), 1);
  EXPECT_EQ(data.values, kLampGrid);
  EXPECT_FALSE(container.Contains(ORVANE_FILENAME));
}

TEST(ReadIesFileTest, NoFileFoundLeavesTheRecordAsItWas) {
  for (const char* missing : {"/elsewhere/lamp.ies", ""}) {
    TestHost host;
    TemporaryDirectory folder;
    host.documentPath = (folder.path() / "scene").string();
    folder.write("scene/other.ies", kLamp);
    BaseContainer container;
    container.SetString(ORVANE_FILENAME, "previous.ies");
    IesData data;
    ASSERT_EQ(readIesFile(data, fileNameOf(folder.write("loaded.ies", kLamp)), &container, 1), 1);

    EXPECT_EQ(readIesFile(data, Filename(missing), &container, 1), 0) << missing;
    EXPECT_EQ(container.GetString(ORVANE_STATUS).Std(), "IES: no filename given");
    EXPECT_EQ(container.GetString(ORVANE_FILENAME).Std(), "previous.ies");
    EXPECT_EQ(data.values, kLampGrid);
    EXPECT_EQ(data.infoLabels.size(), 6u);
    EXPECT_TRUE(host.console.empty());
  }
}

TEST(ReadIesFileTest, ADocumentWithoutDirectoryIsNotSearched) {
  TestHost host;
  TemporaryDirectory folder;
  folder.write("lamp.ies", kLamp);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  IesData data;
  BaseContainer container;
  const Int32 result = readIesFile(data, Filename("/elsewhere/lamp.ies"), &container, 0);
  std::filesystem::current_path(before);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(container.GetString(ORVANE_STATUS).Std(), "IES: no filename given");
}

TEST(ReadIesFileTest, TheSuffixChoosesTheFormat) {
  struct Case {
    const char* name;
    Int32 result;
    FileFormat fileFormat;
    const char* statusStart;
  };
  const Case cases[] = {
      {"lamp.ies", 1, kIesFormat, ""},
      {"LAMP.IES", 1, kIesFormat, ""},
      {"lamp.Ies", 1, kIesFormat, ""},
      {"lamp.ldt", 0, kEulumdatFormat, "EULUMDAT: "},
      {"lamp.txt", 0, kNoFormat, "IES: wrong file extension (not .ies or .ldt)"},
      {"lampies", 0, kNoFormat, "IES: wrong file extension (not .ies or .ldt)"},
  };
  for (const Case& c : cases) {
    TestHost host;
    TemporaryDirectory folder;
    BaseContainer container;
    IesData data;
    data.values = {1, 1, 1, 1};
    EXPECT_EQ(readIesFile(data, fileNameOf(folder.write(c.name, kLamp)), &container, 1), c.result)
        << c.name;
    EXPECT_EQ(data.fileFormat, c.fileFormat) << c.name;
    EXPECT_TRUE(container.GetString(ORVANE_STATUS).Std().starts_with(c.statusStart)) << c.name;
    if (c.fileFormat == kNoFormat) {  // the reset record, and nothing on the console
      EXPECT_TRUE(data.values.empty()) << c.name;
      EXPECT_TRUE(data.infoLabels.empty()) << c.name;
      EXPECT_TRUE(host.console.empty()) << c.name;
    }
  }
}

TEST(ReadIesFileTest, ParseErrorsReachTheConsoleOnlyWithTheSwitch) {
  for (const Int32 consoleSwitch : {0, 1}) {
    TestHost host;
    TemporaryDirectory folder;
    const Filename bad = fileNameOf(folder.write("bad.ies", crlfLines({"IESNA91", "1 2 3"})));
    const Filename dark = fileNameOf(folder.write(
        "dark.ies", IesFile{.header = {}, .vertical = {0, 90}, .values = {0, 0}}.text()));
    IesData data;
    EXPECT_EQ(readIesFile(data, bad, nullptr, consoleSwitch), 0);
    EXPECT_EQ(readIesFile(data, dark, nullptr, consoleSwitch), 0);
    const std::vector<std::string> expected =
        consoleSwitch == 0
            ? std::vector<std::string>{}
            : std::vector<std::string>{
                  bad.GetString().Std() + " - IES: TILT not found",
                  dark.GetString().Std() + " - IES: no value greater than 0.0 found"};
    EXPECT_EQ(host.console, expected);
  }
}

TEST(ReadIesFileTest, WithoutAContainerTheRecordIsTheSame) {
  TestHost host;
  TemporaryDirectory folder;
  folder.write("scene/lamp.ies", kLamp);
  host.documentPath = (folder.path() / "scene").string();
  IesData data;
  EXPECT_EQ(readIesFile(data, Filename("lamp.ies"), nullptr, 0), 1);
  EXPECT_EQ(data.values, kLampGrid);
  EXPECT_EQ(readIesFile(data, Filename("missing.ies"), nullptr, 0), 0);
  EXPECT_EQ(data.values, kLampGrid);
  EXPECT_EQ(readIesFile(data, fileNameOf(folder.write("lamp.txt", kLamp)), nullptr, 0), 0);
  EXPECT_TRUE(data.values.empty());
}

#ifndef _WIN32
// A name that exists as something other than a file is the user's choice: it is read, fails as a
// file that cannot be opened and leaves the record empty, and no file of that name is looked for
// next to the document.
TEST(ReadIesFileTest, AFolderOrFifoIsReadAsAFileThatCannotBeOpened) {
  TestHost host;
  TemporaryDirectory folder;
  host.documentPath = (folder.path() / "scene").string();
  std::filesystem::create_directories(folder.path() / "folder.ies");
  ASSERT_EQ(mkfifo(folder.file("pipe.ldt").c_str(), 0600), 0);
  struct Case {
    const char* name;
    const char* status;
  };
  for (const Case& c : {Case{"folder.ies", "IES: TILT not found"},
                        Case{"pipe.ldt", "EULUMDAT: metadata too short"}}) {
    folder.write(std::string("scene/") + c.name, kLamp);
    BaseContainer container;
    IesData data;
    ASSERT_EQ(readIesFile(data, fileNameOf(folder.write("loaded.ies", kLamp)), &container, 0), 1);
    const Filename name = fileNameOf(folder.file(c.name));
    EXPECT_EQ(readIesFile(data, name, &container, 0), 0) << c.name;
    EXPECT_EQ(container.GetString(ORVANE_STATUS).Std(), c.status);
    EXPECT_TRUE(data.values.empty()) << c.name;
    EXPECT_FALSE(container.Contains(ORVANE_FILENAME)) << c.name;
  }
}

// The name is opened once and what was opened is read: a name that turns into a FIFO between the
// check and the read never blocks, and no read leaves a file open.
TEST(ReadIesFileTest, ANameSwappedForAFifoNeverBlocksTheRead) {
  TestHost host;
  TemporaryDirectory folder;
  const Filename name = fileNameOf(folder.write("lamp.ies", kLamp));
  const std::string path = name.GetString().Std();
  const std::string parkedFile = folder.file("parked.ies").string();
  const std::string parkedFifo = folder.file("fifo.ies").string();
  ASSERT_EQ(mkfifo(parkedFifo.c_str(), 0600), 0);
  const int handles = openHandleCount();
  std::atomic<bool> done{false};
  std::thread swapper([&] {
    while (!done) {
      std::rename(path.c_str(), parkedFile.c_str());
      std::rename(parkedFifo.c_str(), path.c_str());
      std::rename(path.c_str(), parkedFifo.c_str());
      std::rename(parkedFile.c_str(), path.c_str());
    }
  });
  {
    // The swap must fall between a check and the open to show: some thousand reads per second.
    const Deadline deadline(std::chrono::seconds(60), "a read of a name swapped for a FIFO");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
      IesData data;
      const Int32 result = readIesFile(data, name, nullptr, 0);
      EXPECT_EQ(result != 0, data.values == kLampGrid);
    }
  }
  done = true;
  swapper.join();
  EXPECT_EQ(openHandleCount(), handles);
}
#endif

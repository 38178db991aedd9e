// Files whose lines end in LF alone or CR alone read as their CR LF copies do.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "photometry/line_ends.h"
#include "support/file_bytes.h"
#include "support/load_luminaire.h"
#include "support/luminaire_text.h"
#include "support/samples.h"
#include "support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> texts(const std::vector<String>& list) {
  std::vector<std::string> out;
  for (const String& text : list) {
    out.push_back(text.Std());
  }
  return out;
}

// Two loads alike in everything they leave, the grid to the bit.
void expectSameLoad(const Loaded& got, const Loaded& want) {
  EXPECT_EQ(got.result, want.result);
  EXPECT_EQ(got.status, want.status);
  EXPECT_EQ(got.console, want.console);
  const IesData& a = got.data;
  const IesData& b = want.data;
  EXPECT_EQ(a.fileFormat, b.fileFormat);
  EXPECT_EQ(a.horizontalSymmetry, b.horizontalSymmetry);
  EXPECT_EQ(a.verticalRange, b.verticalRange);
  EXPECT_EQ(a.verticalCount, b.verticalCount);
  EXPECT_EQ(a.horizontalCount, b.horizontalCount);
  EXPECT_EQ(texts(a.infoLabels), texts(b.infoLabels));
  EXPECT_EQ(texts(a.infoValues), texts(b.infoValues));
  ASSERT_EQ(a.values.size(), b.values.size());
  EXPECT_EQ(std::memcmp(a.values.data(), b.values.data(), a.values.size() * sizeof(Real)), 0);
}

}  // namespace

TEST(LineEndsTest, LoneLineEndsBecomeCrLfOnlyInATextWithoutCrLf) {
  struct Case {
    const char* name;
    std::string text;
    std::string read;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"no line end", "TILT=NONE", "TILT=NONE"},
      {"LF alone", "a\nb\n", "a\r\nb\r\n"},
      {"CR alone", "a\rb\r", "a\r\nb\r\n"},
      {"LF before CR is two line ends", "a\n\rb", "a\r\n\r\nb"},
      {"blank lines", "\n\na", "\r\n\r\na"},
      {"one CR LF keeps the rest", "a\nb\r\nc\rd", "a\nb\r\nc\rd"},
      {"CR LF at the very end", "a\nb\r\n", "a\nb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(withCrLfLineEnds(c.text).value_or(c.text), c.read);
  }
}

// Each file with its CR LF replaced by LF, and by CR, leaves the same record, status and console
// lines as the file itself, loaded under the same name.
TEST(LineEndsTest, EveryLuminaireFileReadsTheSameWithLfOrCrAlone) {
  for (const fs::path& file : luminaireFiles()) {
    SCOPED_TRACE(file.filename().string());
    const std::string crLf = fileBytes(file);
    ASSERT_EQ(withLineEnds(crLf, "").find_first_of("\r\n"), std::string::npos)
        << "a file with a lone line end has no single CR LF copy";
    const TemporaryDirectory folder;
    const fs::path copy = folder.write(file.filename().string(), crLf);
    const Loaded original = loadFile(copy);
    for (const char* end : {"\n", "\r"}) {
      SCOPED_TRACE(end[0] == '\n' ? "LF" : "CR");
      folder.write(file.filename().string(), withLineEnds(crLf, end));
      expectSameLoad(loadFile(copy), original);
    }
  }
}

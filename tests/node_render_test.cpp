// Rendering the shader node through the built library: every render reads its file anew, and
// nothing that reaches the node during a render changes what that render's samples read.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "sdk/types.h"
#include "support/deadline.h"
#include "support/failing_allocations.h"
#include "support/luminaire_text.h"
#include "support/plugin_fixture.h"
#include "support/temporary_directory.h"

namespace {

// Points spread over the texture, away from the seams.
std::vector<std::pair<double, double>> samplePoints() {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      points.emplace_back((i + 0.3) / 8, (j + 0.6) / 8);
    }
  }
  return points;
}

std::vector<double> render(ShaderNode& node) {
  EXPECT_EQ(node.initRender(), 0);
  std::vector<double> values;
  for (const auto& [u, v] : samplePoints()) {
    values.push_back(node.grey(u, v));
  }
  node.freeRender();
  return values;
}

// The grey values of file at the sample points, from a node of its own.
std::vector<double> valuesOf(StartedPlugin& plugin, const std::string& file) {
  const std::unique_ptr<ShaderNode> node = plugin.host.makeNode(*plugin.shaderClass);
  node->setFilename(ORVANE_FILENAME, file);
  return render(*node);
}

// An IES file of 181 vertical by 73 horizontal angles: its text and its grid are large beside
// the fixtures (about 100 kB each).
std::string largeIes() {
  IesFile file{.header = {"IESNA:LM-63-2002", "[TEST] large"},
               .vertical = evenAngles(181, 180),
               .horizontal = evenAngles(73, 360)};
  file.fill([](int i, int j) { return 100 + (i * 7 + j * 3) % 900; });
  return file.text();
}

// The same size as a EULUMDAT file: 72 C-planes of 181 gamma angles, no symmetry.
std::string largeLdt() {
  return EulumdatFile{.type = "1",
                      .symmetry = "0",
                      .planeCount = "72",
                      .gammaCount = "181",
                      .listedPlanes = 72,
                      .lastGamma = "180"}
      .text();
}

}  // namespace

TEST(NodeRenderTest, AsksForTextureCoordinates) {
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  EXPECT_EQ(plugin.node->renderInfo(), 16);
}

TEST(NodeRenderTest, EveryRenderReadsTheFileAnew) {
  TemporaryDirectory lamps;
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  const std::string name = lamps.write("lamp.ies", fixtures::kIes).string();
  plugin.node->setFilename(ORVANE_FILENAME, name);
  const std::vector<double> first = render(*plugin.node);
  lamps.write("lamp.ies", fixtures::kOtherIes);
  const std::vector<double> second = render(*plugin.node);
  EXPECT_NE(first, second);

  const std::unique_ptr<ShaderNode> other = plugin.host.makeNode(*plugin.shaderClass);
  ASSERT_NE(other, nullptr);
  other->setFilename(ORVANE_FILENAME, lamps.write("other.ies", fixtures::kOtherIes).string());
  EXPECT_EQ(second, render(*other));
}

TEST(NodeRenderTest, AFileThatVanishedLeavesThePreviousOneShading) {
  TemporaryDirectory lamps;
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  plugin.chooseFile(lamps.write("lamp.ies", fixtures::kIes).string());
  const std::vector<double> loaded = render(*plugin.node);
  EXPECT_NE(loaded, std::vector<double>(loaded.size(), 0.0));
  plugin.chooseFile(lamps.file("absent.ies").string());
  EXPECT_EQ(plugin.node->parameter(ORVANE_STATUS), "Invalid IES file");
  EXPECT_EQ(render(*plugin.node), loaded);
  EXPECT_EQ(plugin.node->parameter(ORVANE_STATUS), "IES: no filename given");
}

// An uplight is lit above the horizon and black below it, with nothing to report.
TEST(NodeRenderTest, ATopHemisphereFileShadesItsUpperHalf) {
  TemporaryDirectory lamps;
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  plugin.node->setFilename(ORVANE_FILENAME,
                           lamps.write("top.ies", fixtures::kTopHemisphereIes).string());
  const std::vector<double> values = render(*plugin.node);
  const std::vector<std::pair<double, double>> points = samplePoints();
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(values[i] > 0, points[i].second < 0.5) << points[i].first << ", " << points[i].second;
  }
  EXPECT_EQ(plugin.node->parameter(ORVANE_STATUS), "");
  EXPECT_TRUE(plugin.host.console().empty());
}

// Samples on several threads while the main thread chooses other files and runs batch checks on
// the same node: every sample keeps the value of the file read at that render's start.
TEST(NodeRenderTest, MessagesDuringARenderDoNotReachItsSamples) {
  TemporaryDirectory lamps;
  const std::string first = lamps.write("first.ies", fixtures::kIes).string();
  const std::string other = lamps.write("other.ies", fixtures::kOtherIes).string();
  lamps.write("other.ldt", fixtures::kLdt);
  lamps.write("broken.ies", fixtures::kBrokenIes);
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  plugin.host.chosenDirectory = lamps.path().string();
  ShaderNode& node = *plugin.node;

  plugin.chooseFile(first);
  ASSERT_EQ(node.initRender(), 0);
  const std::vector<std::pair<double, double>> points = samplePoints();
  std::vector<double> expected;
  for (const auto& [u, v] : points) {
    expected.push_back(node.grey(u, v));
  }

  std::atomic<bool> done{false};
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      do {
        for (std::size_t i = 0; i < points.size(); ++i) {
          if (node.grey(points[i].first, points[i].second) != expected[i]) {
            ++mismatches;
          }
        }
      } while (!done);
    });
  }
  for (int round = 0; round < 20; ++round) {
    plugin.chooseFile(round % 2 == 0 ? other : first);
    EXPECT_TRUE(node.pressButton(ORVANE_MULTICHECK));
  }
  done = true;
  for (std::thread& thread : threads) {
    thread.join();
  }
  node.freeRender();
  EXPECT_EQ(mismatches, 0);

  // The last choice was the other file: the next render shades it, and it shades differently.
  plugin.chooseFile(other);
  EXPECT_NE(render(node), expected);
}

// Renders of one node overlap, as when the editor view, the picture viewer and a material preview
// render the same material: while the first render samples on several threads, later renders of
// the node start and end with other files. Every sample shades one whole grid that a render
// published, from its own render or a newer one.
TEST(NodeRenderTest, OverlappingRendersOfOneNodeEachShadeAWholeGrid) {
  TemporaryDirectory lamps;
  const std::string first = lamps.write("first.ies", fixtures::kIes).string();
  const std::string other = lamps.write("other.ldt", fixtures::kLdt).string();
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  const std::vector<double> firstValues = valuesOf(plugin, first);
  const std::vector<double> otherValues = valuesOf(plugin, other);
  ASSERT_NE(firstValues, otherValues);
  const std::vector<std::pair<double, double>> points = samplePoints();
  ShaderNode& node = *plugin.node;
  node.setFilename(ORVANE_FILENAME, first);
  ASSERT_EQ(node.initRender(), 0);

  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&] {
      do {
        for (std::size_t i = 0; i < points.size(); ++i) {
          const double grey = node.grey(points[i].first, points[i].second);
          if (grey != firstValues[i] && grey != otherValues[i]) {
            ++torn;
          }
        }
      } while (!done);
    });
  }
  for (int round = 0; round < 200; ++round) {
    node.setFilename(ORVANE_FILENAME, round % 2 == 0 ? other : first);
    EXPECT_EQ(node.initRender(), 0);
    node.freeRender();
  }
  done = true;
  for (std::thread& thread : threads) {
    thread.join();
  }
  node.freeRender();
  EXPECT_EQ(torn, 0);
  // The last render read the first file: the next one, alone, shades it again.
  EXPECT_EQ(render(node), firstValues);
}

// A render whose file no longer fits in memory says so in the status field and renders black; the
// host still hears success, and the next render that fits shades again.
TEST(NodeRenderTest, MemoryRunningOutRendersBlackWithItsText) {
  if (!FailingAllocations::available()) {
    GTEST_SKIP() << "allocations cannot be made to fail in this build";
  }
  TemporaryDirectory lamps;
  struct Case {
    std::string file;
    const char* status;
  };
  const Case cases[] = {
      {lamps.write("large.ies", largeIes()).string(), "IES: not enough memory to read the file"},
      {lamps.write("large.ldt", largeLdt()).string(),
       "EULUMDAT: not enough memory to read the file"},
  };
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  ShaderNode& node = *plugin.node;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    node.setFilename(ORVANE_FILENAME, c.file);
    const std::vector<double> loaded = render(node);
    ASSERT_NE(loaded, std::vector<double>(loaded.size(), 0.0));
    const int handles = openHandleCount();
    {
      const FailingAllocations outOfMemory(16 * 1024);
      EXPECT_EQ(node.initRender(), 0);
    }
    for (const auto& [u, v] : samplePoints()) {
      EXPECT_EQ(node.grey(u, v), 0.0);
    }
    node.freeRender();
    EXPECT_EQ(node.parameter(ORVANE_STATUS), c.status);
    EXPECT_EQ(openHandleCount(), handles);
    EXPECT_EQ(render(node), loaded);
  }
}

// What a render keeps while it runs is its grid, once: no second copy of the record, no texts.
TEST(NodeRenderTest, ARenderKeepsOneCopyOfItsGrid) {
  if (!FailingAllocations::available()) {
    GTEST_SKIP() << "allocations cannot be metered in this build";
  }
  TemporaryDirectory lamps;
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  plugin.node->setFilename(ORVANE_FILENAME, lamps.write("large.ies", largeIes()).string());
  const std::int64_t before = bytesHeldByThisThread();
  ASSERT_EQ(plugin.node->initRender(), 0);
  const std::int64_t kept = bytesHeldByThisThread() - before;
  plugin.node->freeRender();
  const std::int64_t grid = 181 * 73 * sizeof(Real);
  EXPECT_GE(kept, grid);
  EXPECT_LT(kept, grid + grid / 4);
}

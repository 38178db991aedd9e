// Rendering the shader node through the built library: every render reads its file anew, and
// nothing that reaches the node during a render changes what that render's samples read.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/plugin_fixture.h"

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

}  // namespace

TEST(NodeRenderTest, AsksForTextureCoordinates) {
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  EXPECT_EQ(plugin.node->renderInfo(), 16);
}

TEST(NodeRenderTest, EveryRenderReadsTheFileAnew) {
  ScratchDirectory lamps;
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  const std::string name = lamps.write("lamp.ies", fixtures::kIes);
  plugin.node->setFilename(kFilename, name);
  const std::vector<double> first = render(*plugin.node);
  lamps.write("lamp.ies", fixtures::kOtherIes);
  const std::vector<double> second = render(*plugin.node);
  EXPECT_NE(first, second);

  const std::unique_ptr<ShaderNode> other = plugin.host.makeNode(*plugin.shaderClass);
  ASSERT_NE(other, nullptr);
  other->setFilename(kFilename, lamps.write("other.ies", fixtures::kOtherIes));
  EXPECT_EQ(second, render(*other));
}

TEST(NodeRenderTest, AFileThatVanishedLeavesThePreviousOneShading) {
  ScratchDirectory lamps;
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  plugin.chooseFile(lamps.write("lamp.ies", fixtures::kIes));
  const std::vector<double> loaded = render(*plugin.node);
  EXPECT_NE(loaded, std::vector<double>(loaded.size(), 0.0));
  plugin.chooseFile(lamps.file("absent.ies"));
  EXPECT_EQ(plugin.node->parameter(kStatus), "Invalid IES file");
  EXPECT_EQ(render(*plugin.node), loaded);
  EXPECT_EQ(plugin.node->parameter(kStatus), "IES: no filename given");
}

TEST(NodeRenderTest, ATopHemisphereFileIsReportedOncePerRender) {
  ScratchDirectory lamps;
  StartedPlugin plugin;
  ASSERT_NE(plugin.node, nullptr);
  plugin.node->setFilename(kFilename, lamps.write("top.ies", fixtures::kTopHemisphereIes));
  const std::vector<double> values = render(*plugin.node);
  EXPECT_EQ(values, std::vector<double>(values.size(), 0.0));
  EXPECT_EQ(plugin.node->parameter(kStatus), "IES: top hemisphere values found only");
  EXPECT_TRUE(plugin.host.console().empty());
}

// Samples on several threads while the main thread chooses other files and runs batch checks on
// the same node: every sample keeps the value of the file read at that render's start.
TEST(NodeRenderTest, MessagesDuringARenderDoNotReachItsSamples) {
  ScratchDirectory lamps;
  const std::string first = lamps.write("first.ies", fixtures::kIes);
  const std::string other = lamps.write("other.ies", fixtures::kOtherIes);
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
    EXPECT_TRUE(node.pressButton(kMulticheck));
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

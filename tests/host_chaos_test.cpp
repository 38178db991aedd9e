// The plug-in driven as a busy host drives it, for a bounded time, through the built library:
// several threads render nodes at once, renders of one node overlap, file choices and batch checks
// arrive meanwhile, the files on disk are replaced, truncated, deleted and swapped for FIFOs under
// the reads, the host's callbacks call back into the node, and memory runs out now and then.
//
// Every sample must shade one whole grid of a file that lay on disk (or black); nothing may hang
// past the deadline, leak a file handle or upset a sanitizer. The run lasts ORVANE_CHAOS_SECONDS
// seconds (a few by default); scripts/host-chaos runs it longer and prints the counts. It runs
// where FIFOs exist: not in the Windows builds.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "support/deadline.h"
#include "support/failing_allocations.h"
#include "support/luminaire_text.h"
#include "support/plugin_fixture.h"
#include "support/temporary_directory.h"

namespace {

using Clock = std::chrono::steady_clock;

// Large enough that reading it fails while memory is short (see kShortOfMemory).
std::string largeIes() {
  IesFile file{.header = {"IESNA:LM-63-2002", "[TEST] large"},
               .vertical = evenAngles(91, 180),
               .horizontal = evenAngles(37, 360)};
  file.fill([](int i, int j) { return 100 + (i * 13 + j * 7) % 500; });
  return file.text() + std::string(48 * 1024, ' ');
}

constexpr std::size_t kShortOfMemory = 32 * 1024;  // the largest allocation while memory is short

// What a luminaire name may hold at any moment. A read of an IES text that is being rewritten
// sees a prefix of it, which either fails or holds the whole grid; EULUMDAT texts, whose grid is
// read from the end, are only ever replaced whole.
struct Content {
  std::string text;
  bool ies;
};

std::vector<Content> contents() {
  return {{fixtures::kIes, true},
          {fixtures::kOtherIes, true},
          {fixtures::kTopHemisphereIes, true},
          {fixtures::kBrokenIes, true},
          {largeIes(), true},
          {fixtures::kLdt, false},
          {"", true}};
}

// Texture points, each with every grey value that a whole grid of some content gives there.
struct Point {
  double u;
  double v;
  std::vector<double> allowed;
};

struct Counts {
  std::atomic<std::uint64_t> renders{0};
  std::atomic<std::uint64_t> samples{0};
  std::atomic<std::uint64_t> messages{0};
  std::atomic<std::uint64_t> batchChecks{0};
  std::atomic<std::uint64_t> consoleLines{0};
  std::atomic<std::uint64_t> callbacksIntoNodes{0};
  std::atomic<std::uint64_t> diskChanges{0};
  std::atomic<std::uint64_t> shortOfMemory{0};
  std::atomic<std::uint64_t> foreignSamples{0};
};

std::chrono::seconds runTime() {
  const char* text = std::getenv("ORVANE_CHAOS_SECONDS");
  const int seconds = text != nullptr ? std::atoi(text) : 0;
  return std::chrono::seconds(seconds > 0 ? seconds : 4);
}

class Chaos {
 public:
  Chaos() : known_(contents()) {
    for (const std::string name : {"a.ies", "b.ies", "c.ldt", "d.ies", "e.ldt"}) {
      names_.push_back(
          lamps_.write(name, name.ends_with(".ies") ? fixtures::kIes : fixtures::kLdt).string());
    }
    names_.push_back(lamps_.file("absent.ies").string());
    lamps_.write("notes.txt", "not a luminaire\r\n");
    if (!plugin_.node) {
      return;
    }
    nodes_.push_back(std::move(plugin_.node));
    nodes_.push_back(plugin_.host.makeNode(*plugin_.shaderClass));
    nodes_.push_back(plugin_.host.makeNode(*plugin_.shaderClass));
    findAllowedValues();
    plugin_.host.chosenDirectory = lamps_.path().string();
    plugin_.host.onConsoleLine = [this](const std::string&) {
      ++counts_.consoleLines;
      callBackIntoANode();
    };
    plugin_.host.onEventAdded = [this] { callBackIntoANode(); };
    plugin_.host.whileDialogOpen = [this] { callBackIntoANode(); };
  }
  ~Chaos() {
    plugin_.host.onConsoleLine = nullptr;
    plugin_.host.onEventAdded = nullptr;
    plugin_.host.whileDialogOpen = nullptr;
    nodes_.clear();
  }

  bool ready() const { return nodes_.size() == 3 && nodes_.back() != nullptr; }

  void run(std::chrono::seconds time) {
    const Clock::time_point end = Clock::now() + time;
    std::vector<std::thread> threads;
    for (unsigned seed = 1; seed <= 3; ++seed) {
      threads.emplace_back([=, this] { renderUntil(end, seed); });
    }
    threads.emplace_back([=, this] { sendMessagesUntil(end, 11); });
    threads.emplace_back([=, this] { changeFilesUntil(end, 21); });
    for (std::thread& thread : threads) {
      thread.join();
    }
  }

  const Counts& counts() const { return counts_; }

 private:
  // For each point, the values of every content through a node of its own, and black.
  void findAllowedValues() {
    TemporaryDirectory reference;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int k = 0; k < 48; ++k) {
      points_.push_back({unit(random), unit(random), {0.0}});
    }
    points_.push_back({0, 1, {0.0}});
    points_.push_back({1, 0, {0.0}});
    for (std::size_t c = 0; c < known_.size(); ++c) {
      const std::unique_ptr<ShaderNode> node = plugin_.host.makeNode(*plugin_.shaderClass);
      node->setFilename(
          ORVANE_FILENAME,
          reference
              .write("lamp" + std::to_string(c) + (known_[c].ies ? ".ies" : ".ldt"), known_[c].text)
              .string());
      node->initRender();
      for (Point& point : points_) {
        point.allowed.push_back(node->grey(point.u, point.v));
      }
      node->freeRender();
    }
  }

  ShaderNode& pick(std::mt19937& random) { return *nodes_[random() % nodes_.size()]; }
  const std::string& pickName(std::mt19937& random) { return names_[random() % names_.size()]; }

  // A host's callback that runs code of its own on the node; a callback inside a callback stops.
  void callBackIntoANode() {
    thread_local int depth = 0;
    thread_local std::mt19937 random(std::hash<std::thread::id>()(std::this_thread::get_id()));
    if (depth > 0 || random() % 4 != 0) {
      return;
    }
    ++depth;
    ++counts_.callbacksIntoNodes;
    ShaderNode& node = pick(random);
    switch (random() % 3) {
      case 0:
        node.setFilename(ORVANE_FILENAME, pickName(random));
        node.postSetParameter(ORVANE_FILENAME);
        break;
      case 1:
        renderOnce(node, random, 8);
        break;
      default:
        node.message(ORVANE_MSG_UPDATE);
        node.parameter(ORVANE_STATUS);
        break;
    }
    --depth;
  }

  // One render: initRender, samples on this thread, freeRender. Other threads sample the same
  // node meanwhile, each in a render of its own.
  void renderOnce(ShaderNode& node, std::mt19937& random, int sampleCount) {
    {
      const bool short_ = random() % 4 == 0;
      const FailingAllocations limit(short_ ? kShortOfMemory : 0);
      counts_.shortOfMemory += short_ ? 1 : 0;
      EXPECT_EQ(node.initRender(), 0);
    }
    ++counts_.renders;
    for (int s = 0; s < sampleCount; ++s) {
      const Point& point = points_[random() % points_.size()];
      const double grey = node.grey(point.u, point.v);
      if (std::find(point.allowed.begin(), point.allowed.end(), grey) == point.allowed.end()) {
        ++counts_.foreignSamples;
        ADD_FAILURE() << "a sample at (" << point.u << ", " << point.v << ") shaded " << grey
                      << ", which no whole grid gives";
      }
    }
    counts_.samples += static_cast<std::uint64_t>(sampleCount);
    node.freeRender();
  }

  void renderUntil(Clock::time_point end, unsigned seed) {
    std::mt19937 random(seed);
    while (Clock::now() < end) {
      ShaderNode& node = pick(random);
      if (random() % 3 == 0) {
        node.setFilename(ORVANE_FILENAME, pickName(random));
      }
      renderOnce(node, random, 200);
    }
  }

  void sendMessagesUntil(Clock::time_point end, unsigned seed) {
    std::mt19937 random(seed);
    while (Clock::now() < end) {
      ShaderNode& node = pick(random);
      const bool short_ = random() % 4 == 0;
      const FailingAllocations limit(short_ ? kShortOfMemory : 0);
      counts_.shortOfMemory += short_ ? 1 : 0;
      switch (random() % 5) {
        case 0:
          EXPECT_TRUE(node.pressButton(ORVANE_MULTICHECK));
          ++counts_.batchChecks;
          break;
        case 1:
          node.collectAssets();
          break;
        case 2:
          EXPECT_TRUE(node.message(ORVANE_MSG_CHANGE));
          break;
        default:
          node.setFilename(ORVANE_FILENAME, pickName(random));
          EXPECT_TRUE(node.postSetParameter(ORVANE_FILENAME));
          break;
      }
      ++counts_.messages;
      if (counts_.messages % 256 == 0) {
        plugin_.host.clearConsole();
      }
    }
  }

  // Replaces a name whole, rewrites an IES text in place, truncates, deletes it or puts a FIFO
  // in its place.
  void changeFilesUntil(Clock::time_point end, unsigned seed) {
    std::mt19937 random(seed);
    const std::string spare = lamps_.file("spare.tmp").string();
    while (Clock::now() < end) {
      const std::string& name = names_[random() % (names_.size() - 1)];
      const bool ies = name.ends_with(".ies");
      const Content& content = known_[random() % known_.size()];
      switch (random() % 5) {
        case 0:
          std::filesystem::remove(name, ignored_);
          break;
        case 1:
          ::unlink(spare.c_str());
          if (mkfifo(spare.c_str(), 0600) == 0) {
            std::rename(spare.c_str(), name.c_str());
          }
          break;
        case 2:
          if (ies && content.ies) {
            if (!std::filesystem::is_regular_file(name, ignored_)) {
              std::filesystem::remove(name, ignored_);  // a FIFO there would block this writer
            }
            std::ofstream(name, std::ios::binary) << content.text;
            break;
          }
          [[fallthrough]];
        case 3:
          if (ies) {
            std::filesystem::resize_file(name, 0, ignored_);
            break;
          }
          [[fallthrough]];
        default:
          if (content.ies == ies) {
            std::ofstream(spare, std::ios::binary) << content.text;
            std::rename(spare.c_str(), name.c_str());
          }
          break;
      }
      ++counts_.diskChanges;
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    }
  }

  TemporaryDirectory lamps_;
  StartedPlugin plugin_;
  const std::vector<Content> known_;
  std::vector<std::string> names_;
  std::vector<std::unique_ptr<ShaderNode>> nodes_;
  std::vector<Point> points_;
  Counts counts_;
  std::error_code ignored_;
};

}  // namespace

TEST(HostChaosTest, ABusyHostGetsWholeGridsAndNoHang) {
  const std::chrono::seconds time = runTime();
  const int handles = openHandleCount();
  const std::uint64_t failedBefore = FailingAllocations::failures();
  {
    const Deadline deadline(time + std::chrono::seconds(120), "the host-chaos run");
    Chaos chaos;
    ASSERT_TRUE(chaos.ready());
    chaos.run(time);
    const Counts& c = chaos.counts();
    std::printf(
        "host chaos, %lld s: %llu renders, %llu samples, %llu messages (%llu batch checks), %llu "
        "console lines, %llu callbacks into nodes, %llu disk changes, %llu calls short of memory "
        "(%llu allocations failed), %llu foreign samples\n",
        static_cast<long long>(time.count()), static_cast<unsigned long long>(c.renders.load()),
        static_cast<unsigned long long>(c.samples.load()),
        static_cast<unsigned long long>(c.messages.load()),
        static_cast<unsigned long long>(c.batchChecks.load()),
        static_cast<unsigned long long>(c.consoleLines.load()),
        static_cast<unsigned long long>(c.callbacksIntoNodes.load()),
        static_cast<unsigned long long>(c.diskChanges.load()),
        static_cast<unsigned long long>(c.shortOfMemory.load()),
        static_cast<unsigned long long>(FailingAllocations::failures() - failedBefore),
        static_cast<unsigned long long>(c.foreignSamples.load()));
    EXPECT_GT(c.renders, 0u);
    EXPECT_GT(c.batchChecks, 0u);
    EXPECT_GT(c.callbacksIntoNodes, 0u);
  }
  EXPECT_EQ(openHandleCount(), handles);
}

#endif

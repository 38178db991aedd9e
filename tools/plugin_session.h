// The orvane command's host: the plug-in library loaded and started, and one shader node of it.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command_line.h"
#include "file_report.h"
#include "host/plugin_host.h"

// The plug-in's shader and the description ids of its node's parameters.
enum : int32_t {
  kOrvanePluginId = 1024879,
  kFileNameId = 1000,
  kStatusId = 1003,
  kMulticheckId = 1004,
  kFirstInfoLabelId = 1009,  // row i: label 1009 + 2i, value 1010 + 2i
  kInfoRows = 15,
};

class PluginSession {
 public:
  // Loads the library (--plugin, or Orvane.so beside the command), starts it and makes a node
  // of the shader. A --plugin name without a slash is a file in the current folder, never one
  // that the system's loader looks for in its own folders. The console goes to standard error,
  // with control characters escaped; the start banner only with --verbose. ok() tells whether
  // all that worked, error() why not.
  explicit PluginSession(const CommandLine& commandLine);
  ~PluginSession();
  PluginSession(const PluginSession&) = delete;
  PluginSession& operator=(const PluginSession&) = delete;

  bool ok() const { return node_ != nullptr; }
  const std::string& error() const { return error_; }

  PluginHost& host() { return host_; }
  ShaderNode& node() { return *node_; }

  struct Panel {
    bool answered = false;  // the node's answer to the file's choice
    std::vector<std::pair<std::string, std::string>> rows;  // label and value, as shown
    std::string status;                                     // empty when the file loaded
  };
  // Chooses file in the shader's panel, as a user does, and reads what the panel shows.
  Panel choose(const std::string& file);

  // Loads file as a render does (InitRender), runs work on the loaded node and ends the render
  // (FreeRender). A file that did not load is reported on standard error, and gives 1 without
  // running work; a note on a file that did load (a linear luminaire, say) is reported after the
  // work. Returns work's exit code.
  int renderFile(const std::string& file, const std::function<int(const ShaderNode&)>& work);

  // Loads file as a render does (InitRender), with the status field cleared before; the caller
  // ends the render with FreeRender. What the plug-in says after the read tells whether the file
  // loaded: a render hook that answered failure, or a text in the status field other than a note
  // on a loaded file, is a failure.
  FileReport loadForRender(const std::string& file);
  // Loads file and ends the render at once: what a load of it comes to.
  FileReport check(const std::string& file);
  // The node's status text when it holds one, for a note after the work.
  std::string status() const;

 private:
  PluginHost host_;
  std::unique_ptr<ShaderNode> node_;
  std::string error_;
};

// Prints "orvane: TEXT" on standard error, control characters escaped.
void printError(const std::string& text);
// Prints the report's lines on standard error, each as printError does.
void printReport(const FileReport& report);

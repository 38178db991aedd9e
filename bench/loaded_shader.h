// The plug-in library, started once, with one node that has loaded a sample luminaire, for the
// benchmarks that render through it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/started_shader.h"

struct LoadedShader {
  StartedShader shader{ORVANE_PLUGIN_FILE};
  std::unique_ptr<ShaderRender> render;

  LoadedShader() {
    if (!shader.ok()) {
      std::fprintf(stderr, "%s\n", shader.error().c_str());
      std::exit(1);
    }
    render = std::make_unique<ShaderRender>(
        shader, ORVANE_SOURCE_DIR "/samples/orvane_wallwasher_isym0.ldt");
    if (!render->status().empty()) {
      std::fprintf(stderr, "the sample did not load: %s\n", render->status().c_str());
      std::exit(1);
    }
  }
};

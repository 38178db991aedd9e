#include "support/load_luminaire.h"

#include "diagnostics/debug_helper.h"
#include "files/read_ies_file.h"
#include "support/temporary_directory.h"
#include "support/test_host.h"

Loaded loadFile(const std::filesystem::path& file) {
  const TestHost host;
  BaseContainer container;
  Loaded loaded;
  loaded.result = readIesFile(loaded.data, fileNameOf(file), &container, 1);
  loaded.status = container.GetString(ORVANE_STATUS).Std();
  loaded.console = host.console;
  return loaded;
}

Loaded loadText(std::string_view name, std::string_view text) {
  const TemporaryDirectory folder;
  return loadFile(folder.write(name, text));
}

Filename fileNameOf(const std::filesystem::path& file) {
  return Filename(String(file.string()));
}

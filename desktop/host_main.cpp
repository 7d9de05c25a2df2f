#include "desktop/host_main.h"

#include <cstdlib>
#include <filesystem>

#include "desktop/content_location.h"
#include "desktop/host_plugin.h"
#include "desktop/host_runner.h"
#include "desktop/host_session.h"
#include "desktop/store_printer.h"
#include "engine/log_repeat_filter.h"
#include "engine/user_store.h"

namespace host {
namespace {

// Also returned when the session cannot be set up or launched, or a plug-in does not attach.
constexpr int kUsageError = 2;
// The run went through but left out something it was asked for (logged by the plug-in).
constexpr int kRunIncomplete = 1;

std::vector<OptionSpec> pluginOptions(const std::vector<std::unique_ptr<HostPlugin>>& plugins) {
  std::vector<OptionSpec> specs;
  for (const auto& plugin : plugins) {
    // The list returned by options() is a temporary that lives until the loop ends, so its entries
    // can be moved out.
    for (OptionSpec& spec : plugin->options()) specs.push_back(std::move(spec));
  }
  return specs;
}

// Lists the store of the data folder without changing anything: a folder or file that does not
// exist lists nothing, and a store that cannot be read is reported and left exactly as it is.
int listStore(const HostOptions& options, std::ostream& out, std::ostream& err) {
  std::string dir = options.dataDir;
  if (dir.empty()) dir = defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (dir.empty()) {
    err << "lumigrid: no home folder for the data folder: give one with --data-dir\n";
    return kUsageError;
  }
  const std::string path = dir + "/" + engine::UserStore::kFileName;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return 0;
  engine::UserStore store;
  std::string error;
  if (!store.openReadOnly(path, error)) {
    err << "lumigrid: cannot read the store " << path << ": " << error << "\n";
    return kRunIncomplete;
  }
  if (!store.readNotice().empty()) {
    err << "lumigrid: the store " << path << ": " << store.readNotice() << "\n";
  }
  printStore(store, out);
  return 0;
}

}  // namespace

int runHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::unique_ptr<HostPlugin>> plugins = makeHostPlugins(out);
  const std::vector<OptionSpec> extraOptions = pluginOptions(plugins);
  const std::string content = contentDirFor(runningExecutable(), LUMIGRID_RESOURCES_DIR);
  ParsedOptions parsed = parseHostOptions(args, content, extraOptions);
  if (!parsed.options) {
    err << "lumigrid: " << parsed.error << "\n(lumigrid --help lists the options)\n";
    return kUsageError;
  }
  HostOptions& options = *parsed.options;
  if (options.help) {
    out << hostUsage(extraOptions);
    return 0;
  }
  if (options.version) {
    out << "lumigrid " << LUMIGRID_VERSION << "\n";
    return 0;
  }
  for (const auto& plugin : plugins) {
    if (std::string error = plugin->checkOptions(options); !error.empty()) {
      err << "lumigrid: " << error << "\n";
      return kUsageError;
    }
  }
  if (options.printStore) return listStore(options, out, err);

  // A warning the game repeats every frame reaches the log once, with its count.
  engine::LogRepeatFilter repeats;
  InputScript script;
  if (!options.inputFile.empty()) {
    script = loadInputScript(options.inputFile);
    if (!script.ok()) {
      err << "lumigrid: " << script.error << "\n";
      return kUsageError;
    }
  }
  std::unique_ptr<HostRunner> runner;
  if (options.headless) {
    runner = std::make_unique<HeadlessRunner>();
  } else {
    for (const auto& plugin : plugins) {
      if (!runner) runner = plugin->windowRunner();
    }
    if (!runner) {
      err << "lumigrid: this build has no window; run it with --headless\n";
      return kUsageError;
    }
  }

  // Every file an option names is opened before the data folder is made or its store opened.
  for (const auto& plugin : plugins) {
    if (std::string error = plugin->openFiles(options); !error.empty()) {
      err << "lumigrid: " << error << "\n";
      return kUsageError;
    }
  }
  HostSession session(std::move(options), std::move(script));
  if (!session.setUp()) {
    err << "lumigrid: " << session.error() << "\n";
    return kUsageError;
  }
  for (const auto& plugin : plugins) {
    if (!plugin->attach(session)) return kUsageError;
  }
  if (!session.launch()) {
    err << "lumigrid: " << session.error() << "\n";
    return kUsageError;
  }
  int status = runner->run(session);
  for (const auto& plugin : plugins) plugin->finishRun(session);
  for (const auto& plugin : plugins) {
    if (status == 0 && !plugin->runSucceeded()) status = kRunIncomplete;
  }
  return status;
}

}  // namespace host

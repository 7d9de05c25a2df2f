/*
 * Turns a list of command-line words into a HostOptions value, or into the first error met. One
 * table pairs each built-in option's spec with a function that checks and stores its words, and
 * the help text is built from the same table, so the two cannot drift apart. Plug-in options have
 * only a spec: their words are counted here and stored unchecked, for the plug-in to judge.
 */
#include "desktop/host_options.h"

#include <charconv>
#include <functional>
#include <limits>

#include "desktop/visible_text.h"

namespace host {
namespace {

// Parses the whole word as a decimal number in [min, max].
template <class T>
std::optional<T> wholeNumber(const std::string& word, T min, T max) {
  // from_chars skips no spaces and accepts no plus sign. "12x" fails because end stops at the x,
  // "" fails through ec, and 4294967296 read as uint32_t fails through ec as out of range. "-1"
  // parses as int64_t and is then refused by min.
  T value{};
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

using Apply = std::function<std::string(HostOptions&, const std::vector<std::string>&)>;

struct BuiltIn {
  OptionSpec spec;
  Apply apply;  // returns an error text, empty when the value is fine
};

// The handler ignores its words, because the parser has already made sure that an option with
// argumentCount 0 gets none.
Apply flag(bool HostOptions::*member) {
  return [member](HostOptions& o, const std::vector<std::string>&) {
    o.*member = true;
    return std::string();
  };
}

Apply text(std::string HostOptions::*member, const char* what) {
  return [member, what](HostOptions& o, const std::vector<std::string>& words) {
    // words[0] exists because the parser collects argumentCount words before calling a handler.
    // The test catches "--scene=" and a quoted empty word, since an empty member means "not given"
    // elsewhere.
    if (words[0].empty()) return std::string(what) + " must not be empty";
    o.*member = words[0];
    return std::string();
  };
}

const std::vector<BuiltIn>& builtIns() {
  // Built once and never changed, so the pointers that findOption and hostUsage take into it stay
  // valid. The order here is the order of the help text.
  static const std::vector<BuiltIn> options = {
      {{"--headless", 0, "", "run without window or sound device, 1/60 s per frame, at full speed"},
       flag(&HostOptions::headless)},
      {{"--frames", 1, "N", "run N frames, then quit as the player would (saving the store)"},
       [](HostOptions& o, const std::vector<std::string>& w) {
         auto n = wholeNumber<int64_t>(w[0], 0, std::numeric_limits<int64_t>::max());
         if (!n) return "--frames needs a whole number >= 0, not \"" + w[0] + "\"";
         o.frames = *n;
         return std::string();
       }},
      {{"--seed", 1, "N", "seed every random source with N (0 to 4294967295): a repeatable run"},
       [](HostOptions& o, const std::vector<std::string>& w) {
         auto n = wholeNumber<uint32_t>(w[0], 0, std::numeric_limits<uint32_t>::max());
         if (!n) return "--seed needs a whole number from 0 to 4294967295, not \"" + w[0] + "\"";
         o.seed = *n;
         return std::string();
       }},
      {{"--data-dir", 1, "DIR", "the writable folder (store, downloads); created when missing"},
       text(&HostOptions::dataDir, "--data-dir")},
      {{"--input", 1, "FILE", "apply the timed input script FILE (see docs/host.md)"},
       text(&HostOptions::inputFile, "--input")},
      {{"--scene", 1, "NAME", "start in the scene NAME instead of the game's first scene"},
       text(&HostOptions::scene, "--scene")},
      {{"--resources", 1, "DIR", "find the game's content in DIR"},
       text(&HostOptions::resourcesDir, "--resources")},
      {{"--print-store", 0, "", "print every key and value of the store, sorted, and exit"},
       flag(&HostOptions::printStore)},
      {{"--help", 0, "", "show this help and exit"}, flag(&HostOptions::help)},
      {{"--version", 0, "", "show the version and exit"}, flag(&HostOptions::version)},
  };
  return options;
}

// Finds the option named by word, which may carry "=value".
struct Match {
  // Null means that no option has this name. For a plug-in option it points into the caller's
  // list, so a Match must not outlive that list.
  const OptionSpec* spec = nullptr;
  const Apply* apply = nullptr;  // null for a plug-in option
  std::optional<std::string> inlineValue;
};

Match findOption(const std::string& word, const std::vector<OptionSpec>& pluginOptions) {
  std::string name = word;
  std::optional<std::string> inlineValue;
  // Only the first '=' splits the word: "--input=a=b" gives the name "--input" and the value
  // "a=b".
  if (auto eq = word.find('='); eq != std::string::npos) {
    name = word.substr(0, eq);
    inlineValue = word.substr(eq + 1);
  }
  // Built-in options are searched first, so a plug-in option with the same name would never be
  // reached.
  for (const BuiltIn& b : builtIns()) {
    if (b.spec.name == name) return {&b.spec, &b.apply, inlineValue};
  }
  for (const OptionSpec& spec : pluginOptions) {
    if (spec.name == name) return {&spec, nullptr, inlineValue};
  }
  return {};
}

}  // namespace

ParsedOptions parseHostOptions(const std::vector<std::string>& args,
                               const std::string& defaultResources,
                               const std::vector<OptionSpec>& pluginOptions) {
  HostOptions options;
  options.resourcesDir = defaultResources;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    Match match = findOption(word, pluginOptions);
    if (match.spec == nullptr) {
      if (word.rfind("-", 0) == 0) {
        return {std::nullopt, "unknown option \"" + visibleText(word) + "\""};
      }
      return {std::nullopt, "unexpected argument \"" + visibleText(word) + "\""};
    }
    const OptionSpec& spec = *match.spec;
    std::vector<std::string> words;
    if (match.inlineValue) {
      // One inline value can stand only for exactly one word, so both "--help=x" and an inline
      // value for a two-word option are refused.
      if (spec.argumentCount != 1) {
        return {std::nullopt, spec.name + " does not take \"=value\""};
      }
      words.push_back(*match.inlineValue);
    } else {
      // Counts the words left after this one. Those taken as values are not looked at as options,
      // so "--scene --help" asks for a scene named "--help".
      if (args.size() - i - 1 < static_cast<size_t>(spec.argumentCount)) {
        return {std::nullopt, spec.name + " needs " + spec.argumentNames};
      }
      words.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 1 + spec.argumentCount);
      // Steps over the values; the loop's own increment then moves past the option name.
      i += static_cast<size_t>(spec.argumentCount);
    }
    if (match.apply != nullptr) {
      if (std::string error = (*match.apply)(options, words); !error.empty()) {
        return {std::nullopt, error};
      }
    } else {
      options.extra[spec.name] = words;
    }
  }
  return {options, ""};
}

std::string hostUsage(const std::vector<OptionSpec>& pluginOptions) {
  std::vector<const OptionSpec*> all;
  for (const BuiltIn& b : builtIns()) all.push_back(&b.spec);
  for (const OptionSpec& spec : pluginOptions) all.push_back(&spec);
  // The "Usage:" and "Options:" heads are the ones help2man reads when it makes the manual page.
  std::string text = "Usage: lumigrid [options]\n\nOptions:\n";
  for (const OptionSpec* spec : all) {
    std::string left = "  " + spec->name;
    if (!spec->argumentNames.empty()) left += " " + spec->argumentNames;
    // Pads the left column to 26 characters but keeps at least two spaces before the help. "
    // --headless" has 12 characters and grows to 26; a left part of 26 grows to 28 and pushes its
    // help text to the right.
    left.resize(std::max<size_t>(left.size() + 2, 26), ' ');
    text += left + spec->help + "\n";
  }
  return text;
}

std::string defaultDataDir(const char* xdgDataHome, const char* home) {
  // An empty string fails the '/' test as well, so a variable set to nothing counts as unset.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/lumigrid";
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/lumigrid";
  return "";
}

}  // namespace host

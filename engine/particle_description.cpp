/*
 * Turns JSON text into a checked particle description and caches the results for files. Parsing
 * runs in sections, header first, through a reader that keeps only the first error; an error in
 * one section stops the following ones and discards the description. Optional keys that are absent
 * leave the description's defaults in place. Loading resolves a name to a full path and parses on
 * the first request only, keeping the outcome, good or bad, in a cache shared by all callers until
 * it is purged.
 */
#include "engine/particle_description.h"

#include <json/json.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {
namespace {

// Upper limit for "maxParticles"; it also ensures that the accepted value fits an int.
constexpr int kMostParticles = 100000;

using Description = ParticleDescription;

// Reads the members of the root object into a description, collecting the first error.
class Reader {
 public:
  // Keeps a reference to `root`, which must outlive the reader.
  Reader(const Json::Value& root, const std::string& fileName) : root_(root), file_(fileName) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Later errors are dropped, so callers may go on reading after a failure without hiding its
  // cause.
  void fail(const std::string& what) {
    if (error_.empty()) error_ = what;
  }
  // Logs at once and leaves ok() unchanged.
  void warn(const std::string& what) {
    log("particles: %s: %s", file_.c_str(), what.c_str());
  }

  // True for a key whose value is null as well, so "life": null is reported as a wrong type, not
  // as missing.
  bool has(const char* key) const { return root_.isMember(key); }

  // False means absent or bad, and `out` is untouched in both cases; only ok() tells the two
  // apart.
  bool number(const char* key, float& out) {
    if (!has(key)) return false;
    const Json::Value& v = root_[key];
    // Booleans are refused by name so that true and false cannot pass as 1 and 0.
    if (!v.isNumeric() || v.isBool()) {
      fail(std::string("\"") + key + "\" must be a number");
      return false;
    }
    double d = v.asDouble();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) {
      fail(std::string("\"") + key + "\" is out of range");
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  // A negative value does reach `out`, but the recorded failure makes parse discard the whole
  // description.
  void variance(const char* key, float& out) {
    if (number(key, out) && out < 0) fail(std::string("\"") + key + "\" must not be negative");
  }

  // For "life" this reads "life" and "lifeVariance". Either may be given without the other.
  void ranged(const char* key, Description::Ranged& out) {
    number(key, out.value);
    variance((std::string(key) + "Variance").c_str(), out.variance);
  }

  bool text(const char* key, std::string& out) {
    if (!has(key)) return false;
    if (!root_[key].isString()) {
      fail(std::string("\"") + key + "\" must be a text");
      return false;
    }
    out = root_[key].asString();
    return true;
  }

  // One of `choices` (text -> value); anything else is an error.
  template <class E>
  void choice(const char* key, const std::map<std::string, E>& choices, E& out) {
    std::string value;
    if (!text(key, value)) return;
    auto it = choices.find(value);
    if (it == choices.end()) {
      fail(std::string("\"") + key + "\" has the unknown value \"" + value + "\"");
      return;
    }
    out = it->second;
  }

  // Checks the length and all elements before writing the first one, so `out` is never left half
  // filled.
  bool numbers(const char* key, float* out, unsigned count) {
    if (!has(key)) return false;
    const Json::Value& v = root_[key];
    bool good = v.isArray() && v.size() == count;
    for (unsigned i = 0; good && i < count; ++i) {
      good = v[i].isNumeric() && !v[i].isBool() && std::isfinite(v[i].asDouble());
    }
    if (!good) {
      fail(std::string("\"") + key + "\" must be an array of " + std::to_string(count) +
           " numbers");
      return false;
    }
    for (unsigned i = 0; i < count; ++i) out[i] = static_cast<float>(v[i].asDouble());
    return true;
  }

  void pair(const char* key, Description::Pair& out) {
    float xy[2];
    if (numbers(key, xy, 2)) out = {xy[0], xy[1]};
  }

  // Channels out of range are a warning, not an error: 1.2 becomes 1 and -0.1 becomes 0, with one
  // message for the whole colour. Variance colours are limited in the same way.
  void colour(const char* key, Description::Colour& out) {
    float c[4];
    if (!numbers(key, c, 4)) return;
    bool clamped = false;
    for (float& channel : c) {
      float limited = std::fmin(1.0f, std::fmax(0.0f, channel));
      clamped = clamped || limited != channel;
      channel = limited;
    }
    if (clamped) warn(std::string("\"") + key + "\" has channels outside 0..1, clamped");
    out = {c[0], c[1], c[2], c[3]};
  }

 private:
  const Json::Value& root_;
  std::string file_;
  std::string error_;
};

const std::map<std::string, Description::EmitterMode> kModes = {
    {"gravity", Description::EmitterMode::Gravity}, {"radial", Description::EmitterMode::Radial}};
const std::map<std::string, Description::PositionType> kPositionTypes = {
    {"free", Description::PositionType::Free}, {"grouped", Description::PositionType::Grouped}};
const std::map<std::string, Description::Blend> kBlends = {
    {"additive", Description::Blend::Additive}, {"alpha", Description::Blend::Alpha}};

// Must be kept in step with the read functions below. A key read there but absent here still takes
// effect, yet is reported as ignored; a key listed here but read nowhere is dropped silently.
const char* const kKnownKeys[] = {
    "format", "version", "emitterMode", "maxParticles", "emissionRate", "duration",
    "positionType", "positionVariance", "angle", "angleVariance", "life", "lifeVariance",
    "speed", "speedVariance", "gravity", "radialAcceleration", "radialAccelerationVariance",
    "tangentialAcceleration", "tangentialAccelerationVariance", "startRadius",
    "startRadiusVariance", "endRadius", "endRadiusVariance", "rotatePerSecond",
    "rotatePerSecondVariance", "startSize", "startSizeVariance", "endSize", "endSizeVariance",
    "startSpin", "startSpinVariance", "endSpin", "endSpinVariance", "startColor",
    "startColorVariance", "endColor", "endColorVariance", "texture", "blend"};

bool isKnownKey(const std::string& key) {
  for (const char* known : kKnownKeys) {
    if (key == known) return true;
  }
  return false;
}

void readHeader(Reader& in, const Json::Value& root) {
  std::string format;
  if (!in.text("format", format)) {
    // When "format" is present but not a text, that error is already recorded and this one has no
    // effect.
    in.fail("\"format\" is missing (expected \"lumigrid-particles\")");
  } else if (format != "lumigrid-particles") {
    in.fail("\"format\" is \"" + format + "\", not \"lumigrid-particles\"");
  }
  if (!root.isMember("version")) {
    // The type test has to come before asLargestInt, which throws for values such as texts. A
    // whole number written as 1.0 passes.
    in.fail("\"version\" is missing");
  } else if (!root["version"].isInt64()) {
    in.fail("\"version\" must be a whole number");
  } else if (root["version"].asLargestInt() < 1 ||
             root["version"].asLargestInt() > Description::kFormatVersion) {
    in.fail("version " + std::to_string(root["version"].asLargestInt()) +
            " is not supported (this build reads version " +
            std::to_string(Description::kFormatVersion) + ")");
  }
}

void readEmitter(Reader& in, const Json::Value& root, Description& d) {
  if (!in.has("emitterMode")) in.fail("\"emitterMode\" is missing");
  in.choice("emitterMode", kModes, d.mode);
  in.choice("positionType", kPositionTypes, d.positionType);
  if (!root.isMember("maxParticles")) {
    in.fail("\"maxParticles\" is missing");
  } else if (!root["maxParticles"].isInt64() ||
             root["maxParticles"].asLargestInt() < 1 ||
             root["maxParticles"].asLargestInt() > kMostParticles) {
    in.fail("\"maxParticles\" must be a whole number from 1 to " +
            std::to_string(kMostParticles));
  } else {
    d.maxParticles = static_cast<int>(root["maxParticles"].asLargestInt());
  }
  if (!in.has("life")) in.fail("\"life\" is missing");
  in.ranged("life", d.life);
  if (in.ok() && d.life.value <= 0) in.fail("\"life\" must be more than 0");
  // The default rate keeps the emitter about full: 200 particles living 4 give 50. It must follow
  // both reads above. The fallback of 1 avoids a division by zero when "life" was bad, since
  // reading continues after a failure.
  d.emissionRate = d.maxParticles / (d.life.value > 0 ? d.life.value : 1.0f);
  // Replaces the derived rate only when the key holds a valid number; 0 is allowed.
  if (in.number("emissionRate", d.emissionRate) && d.emissionRate < 0) {
    in.fail("\"emissionRate\" must not be negative");
  }
  in.number("duration", d.duration);
  in.pair("positionVariance", d.positionVariance);
  in.ranged("angle", d.angle);
}

// Reads the keys of both emitter modes whatever the mode is, so values for the other mode are
// checked and kept too.
void readMotion(Reader& in, Description& d) {
  in.ranged("speed", d.speed);
  in.pair("gravity", d.gravity);
  in.ranged("radialAcceleration", d.radialAcceleration);
  in.ranged("tangentialAcceleration", d.tangentialAcceleration);
  in.ranged("startRadius", d.startRadius);
  in.ranged("endRadius", d.endRadius);
  in.ranged("rotatePerSecond", d.rotatePerSecond);
}

void readLook(Reader& in, Description& d) {
  in.ranged("startSize", d.startSize);
  in.ranged("endSize", d.endSize);
  in.ranged("startSpin", d.startSpin);
  // Has to stand between the two reads: with "startSpin" 90 and no "endSpin", the end value is
  // also 90. Only the value is carried over, not the variance.
  d.endSpin.value = d.startSpin.value;
  in.ranged("endSpin", d.endSpin);
  in.colour("startColor", d.startColor);
  in.colour("startColorVariance", d.startColorVariance);
  in.colour("endColor", d.endColor);
  in.colour("endColorVariance", d.endColorVariance);
  // Stores the name only; no texture is loaded here.
  in.text("texture", d.texture);
  in.choice("blend", kBlends, d.blend);
}

}  // namespace

// Does not touch the cache. Each failure logs one line with `fileName`, which serves only for
// messages.
std::optional<ParticleDescription> ParticleDescription::parse(const std::string& text,
                                                              const std::string& fileName) {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  // Must come after strictMode, which turns comments off along with its other settings.
  builder.settings_["allowComments"] = true;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
    // jsoncpp reports "* Line N, Column M\n  what\n" per error: keep the first, on one line.
    std::string first = errors.substr(0, errors.find("\n* "));
    if (first.rfind("* ", 0) == 0) first.erase(0, 2);
    std::string flat;
    for (char c : first) {
      if (c == '\n') {
        if (!flat.empty() && flat.back() != ' ') flat += ':';
        flat += ' ';
      } else if (c != ' ' || flat.empty() || flat.back() != ' ') {
        flat += c;
      }
    }
    while (!flat.empty() && (flat.back() == ' ' || flat.back() == ':')) flat.pop_back();
    log("particles: %s: not valid JSON: %s", fileName.c_str(), flat.c_str());
    return std::nullopt;
  }
  // Strict mode already refuses a bare number or text, but a top-level array parses and is caught
  // here.
  if (!root.isObject()) {
    log("particles: %s: the document must be a JSON object", fileName.c_str());
    return std::nullopt;
  }
  Reader in(root, fileName);
  ParticleDescription d;
  // The header goes first so that a file of another format or version is reported as such, not by
  // whichever key differs.
  readHeader(in, root);
  if (in.ok()) readEmitter(in, root, d);
  if (in.ok()) readMotion(in, d);
  if (in.ok()) readLook(in, d);
  if (!in.ok()) {
    log("particles: %s: %s", fileName.c_str(), in.error().c_str());
    return std::nullopt;
  }
  // Reached only for an accepted description. A misspelt optional key therefore shows up as a
  // warning while its default stays in force.
  for (const std::string& key : root.getMemberNames()) {
    if (!isKnownKey(key)) in.warn("unknown key \"" + key + "\" ignored");
  }
  return d;
}

namespace {

// Descriptions by full path (a failed parse kept as nothing), and the names found missing.
struct LoadCache {
  std::map<std::string, std::optional<ParticleDescription>> byPath;
  // Holds names, not paths, and serves only to log each missing name once.
  std::set<std::string> missing;
};

// Created on first use. Nothing here locks it, so callers on several threads must do so
// themselves.
LoadCache& loadCache() {
  static LoadCache cache;
  return cache;
}

}  // namespace

std::optional<ParticleDescription> ParticleDescription::load(const std::string& fileName) {
  FileUtils* files = FileUtils::sharedFileUtils();
  LoadCache& cache = loadCache();
  // Existence is tested before the cache on each call: a file that appears later is found, and one
  // that has gone yields nothing even if its description is cached.
  if (fileName.empty() || !files->isFileExist(fileName)) {
    if (cache.missing.insert(fileName).second) {
      log("particles: %s: file not found", fileName.empty() ? "(no name)" : fileName.c_str());
    }
    return std::nullopt;
  }
  const std::string path = files->fullPathForFilename(fileName);
  // Names that resolve to the same path share an entry. A file that failed to parse returns
  // nothing again without a second log, and edits on disk go unseen until purgeCache.
  if (auto known = cache.byPath.find(path); known != cache.byPath.end()) return known->second;
  std::optional<std::string> text = files->getFileData(path);
  if (!text) {
    log("particles: %s: file could not be read", fileName.c_str());
    return std::nullopt;  // not kept: the next try may read it
  }
  return cache.byPath.emplace(path, parse(*text, fileName)).first->second;
}

// Also forgets the missing names, so they are logged again. Descriptions already returned are
// copies and stay valid.
void ParticleDescription::purgeCache() {
  loadCache() = LoadCache{};
}

}  // namespace engine

/*
 * Turns scene text into a JSON tree from parser events: an opening bracket places an empty
 * container and pushes it on a stack, a closing one pops it, and scalars go into the container on
 * top or become the root. Excess depth and bad syntax stop the parser at once, while a repeated
 * key is only noted. ParseSceneJson then picks the one problem to report.
 */
#include "platform/data/scene_json.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace bistro {

using nlohmann::json;

namespace {

// Builds the document itself instead of using nlohmann's callback parser:
// that one looks through the whole parent at every closing bracket for
// values to discard, which makes a long list of objects quadratic.
class SceneSax {
 public:
  explicit SceneSax(json& root) : root_(root) {}

  bool null() { return Add(json(nullptr)); }
  bool boolean(bool v) { return Add(json(v)); }
  bool number_integer(json::number_integer_t v) { return Add(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return Add(json(v)); }
  bool number_float(json::number_float_t v, const std::string&) { return Add(json(v)); }
  bool string(json::string_t& v) { return Add(json(std::move(v))); }
  // JSON text yields no binary values, but sax_parse requires the member.
  bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))); }

  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(json::string_t& k) {
    Level& l = stack_.back();
    // Checked before the value arrives, because Place creates the key. Only the first repeat is
    // kept, and Where stops one level short so that it names the object holding the key.
    if (l.node->contains(k) && duplicate_.empty()) {
      duplicate_ = k;
      duplicateWhere_ = Where(stack_.size() - 1);
    }
    l.key = std::move(k);
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    errorPosition_ = position;
    errorText_ = e.what();
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  const std::string& tooDeepWhere() const { return tooDeepWhere_; }
  const std::string& duplicate() const { return duplicate_; }
  const std::string& duplicateWhere() const { return duplicateWhere_; }
  std::size_t errorPosition() const { return errorPosition_; }
  const std::string& errorText() const { return errorText_; }

 private:
  struct Level {
    // Points into the tree under root_. It stays valid because an array grows only while it is on
    // top of the stack, when none of its elements is open.
    json* node;
    std::string key;  // the key whose value comes next, in an object
  };

  json* Place(json&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Level& l = stack_.back();
    if (l.node->is_array()) {
      l.node->push_back(std::move(v));
      return &l.node->back();
    }
    json& slot = (*l.node)[l.key];
    slot = std::move(v);
    return &slot;
  }
  bool Add(json&& v) {
    Place(std::move(v));
    return true;
  }
  bool Open(json&& v) {
    // With 512 containers open, the 513th is refused. Returning false ends the parse without a
    // parse_error call, so tooDeep_ is what tells this case apart.
    if (stack_.size() >= kMaxSceneNesting) {
      tooDeep_ = true;
      tooDeepWhere_ = Where(stack_.size());
      return false;
    }
    json* placed = Place(std::move(v));
    stack_.push_back({placed, {}});
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }

  // The location of the value held at `levels` deep: "objects[0].components[1]".
  // Very deep locations keep their start and end, which is where a reader
  // looks for the mistake.
  std::string Where(std::size_t levels) const {
    auto step = [this](std::size_t i) {
      const Level& l = stack_[i];
      if (l.node->is_array()) return "[" + std::to_string(l.node->empty() ? 0 : l.node->size() - 1) + "]";
      return (i == 0 ? "" : ".") + l.key;
    };
    constexpr std::size_t kShown = 8;
    std::string out;
    for (std::size_t i = 0; i < levels; ++i) {
      // With 20 levels, steps 0 to 7 are written, then "...(4 more levels)...", and i becomes 11
      // so that the loop's increment resumes at step 12.
      if (levels > 2 * kShown && i == kShown) {
        out += "...(" + std::to_string(levels - 2 * kShown) + " more levels)...";
        i = levels - kShown - 1;
        continue;
      }
      out += step(i);
    }
    return out;
  }

  json& root_;
  std::vector<Level> stack_;
  bool tooDeep_ = false;
  std::string tooDeepWhere_;
  std::string duplicate_;
  std::string duplicateWhere_;
  std::size_t errorPosition_ = 0;
  std::string errorText_;
};

int LineAt(std::string_view text, std::size_t position) {
  // The position counts the characters read, the offending one included. Leaving that one out puts
  // an error on a newline in the line it ends.
  std::size_t end = std::min<std::size_t>(position == 0 ? 0 : position - 1, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// "[json.exception.parse_error.101] parse error at line 3, column 5: syntax
// error ..." becomes "parse error at column 5: syntax error ...": the line is
// given on its own.
std::string Reworded(const std::string& what) {
  std::string text = what;
  if (text.starts_with("[json.exception.")) {
    std::size_t close = text.find("] ");
    if (close != std::string::npos) text = text.substr(close + 2);
  }
  std::size_t column = text.find("column ");
  // A number overflow message carries no position, so it only gets the "parse error: " prefix.
  if (!text.starts_with("parse error") || column == std::string::npos) return "parse error: " + text;
  std::size_t colon = text.find(": ", column);
  if (colon == std::string::npos) return text;
  return "parse error at " + text.substr(column, colon - column) + ": " + text.substr(colon + 2);
}

}  // namespace

bool ParseSceneJson(std::string_view text, json& out, SceneJsonError& error) {
  out = nullptr;
  SceneSax sax(out);
  bool ok = json::sax_parse(text.begin(), text.end(), &sax);
  // Tested before ok, which is false here too but comes with no error text or position.
  if (sax.tooDeep()) {
    error = {0, sax.tooDeepWhere(),
             "values nested more than " + std::to_string(kMaxSceneNesting) + " deep"};
    return false;
  }
  if (!ok) {
    error = {LineAt(text, sax.errorPosition()), "", Reworded(sax.errorText())};
    return false;
  }
  // Reached only once the whole text has parsed, so a syntax error further down wins over a
  // repeated key.
  if (!sax.duplicate().empty()) {
    error = {0, sax.duplicateWhere(), "the key '" + sax.duplicate() + "' is written twice"};
    return false;
  }
  return true;
}

}  // namespace bistro

/*
 * Turns the text of a test script into a list of timed commands, and holds the number comparisons
 * its expectations use. Text flows one way: LoadScript reads the file, ParseScript cuts it into
 * lines and keeps the running script time, Tokenize splits a line into words, and a LineParser
 * hands those words to ParseCommand or ParseExpect, which fill one ScriptCommand. Errors travel
 * back as a false return with a plain reason, and ParseScript alone puts the file and line number
 * in front. Parsing stops at the first bad line. Nothing here touches the game world.
 */
#include "runner/script.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/data/closest_name.h"
#include "platform/present/haptics.h"
#include "runner/script_text.h"
#include "runner/store_value.h"

namespace bistro {

using nlohmann::json;
using script_text::Num;
using script_text::ParseInt;

// Rounds up, so a time between two frames waits for the later one: 0.11 s at 1/60 s is 6.6 frames
// and gives 7. Time 0 gives 0.
long long FramesFor(double seconds, double frameTime) {
  // A hair of slack so that "at 0.1" lands on frame 6 of 1/60 s despite rounding.
  return static_cast<long long>(std::ceil(seconds / frameTime - 1e-6));
}

bool ExpectedNumber::Holds(double actual, double tolerance) const {
  // The tolerance widens single values only; a range already says how much room it leaves.
  if (range) return actual >= lo && actual <= hi;
  return std::fabs(actual - lo) <= tolerance;
}

bool ExpectedNumber::HoldsFloat(float actual, float tolerance) const {
  // Past the largest float, a bound is as good as infinite.
  auto asFloat = [](double d) {
    // Converting a double beyond the float range is undefined in C++, so such bounds become
    // infinities before the cast. A range of 0..1e39 then accepts every float from 0 up.
    return d > FLT_MAX ? HUGE_VALF : d < -FLT_MAX ? -HUGE_VALF : static_cast<float>(d);
  };
  // Both bounds are rounded to float first. The float nearest 0.1 is slightly above the double
  // 0.1, so without this a range of 0..0.1 would reject a game value of 0.1f.
  if (range) return actual >= asFloat(lo) && actual <= asFloat(hi);
  return std::fabs(actual - asFloat(lo)) <= tolerance;
}

std::string ExpectedNumber::Text() const {
  // The script's own spelling wins, so a message shows 1.50 as 1.50; numbers are formatted only
  // when no text was kept.
  if (!written.empty()) return written;
  return range ? Num(lo) + ".." + Num(hi) : Num(lo);
}

namespace {

// Expected values are compared and copied by walking them, so a hostile
// script could nest one deep enough to exhaust the stack; the game's own
// fields nest a few levels at most.
constexpr int kMaxValueNesting = 64;

// Deepest bracket nesting of a JSON text, brackets inside strings aside.
int JsonNesting(std::string_view text) {
  // One pass with a counter and no recursion, so measuring a deep text costs no stack. [1, {"a":
  // "[["}] gives 2, because the brackets inside the string are skipped.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      // The character after a backslash is passed over whatever it is, so an escaped quote does
      // not end the string.
      if (escaped) escaped = false;
      else if (ch == '\\') escaped = true;
      else if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') inString = true;
    else if (ch == '[' || ch == '{') deepest = std::max(deepest, ++depth);
    else if (ch == ']' || ch == '}') --depth;
  }
  return deepest;
}

// -------------------------------------------------------------- reading

struct Token {
  // Without its outer quotes for a quoted word, so it can differ from the line's text; the offsets
  // below lead back to the raw characters.
  std::string text;
  std::size_t begin = 0;  // offset in the line
  // One past the last character, a closing quote included.
  std::size_t end = 0;
};

// Splits on blanks. "double quotes" group words and lose their quotes (\"
// and \\ inside them stand for " and \); a # that starts a word starts a
// comment.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < line.size()) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    // Tested only where a word begins, so a#b stays one word.
    if (line[i] == '#') break;
    Token t;
    t.begin = i;
    bool quotedWord = false;
    if (line[i] == '"') {
      std::size_t j = i + 1;
      bool closed = false;
      while (j < line.size()) {
        char c = line[j++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && j < line.size() && (line[j] == '"' || line[j] == '\\')) c = line[j++];
        t.text += c;
      }
      if (!closed) {
        error = "a double quote is not closed";
        return false;
      }
      // "a b"] is part of a JSON value rather than a quoted word.
      quotedWord = j >= line.size() || blank(line[j]);
      // When something follows the closing quote directly, i still points at the opening quote and
      // the text gathered so far is dropped, so that the bare-word loop below reads the whole word
      // again with its quotes.
      if (quotedWord) i = j;
      else t.text.clear();
    }
    if (!quotedWord) {
      // A bare word may hold a quoted part, as JSON values do: ["a b", 2].
      bool quoted = false;
      // Blanks end the word only outside quotes, and the quotes stay in the text. ["a b", 2]
      // becomes the two words ["a b", and 2], which LineParser::Rest later takes as one piece of
      // raw text.
      while (i < line.size() && (quoted || !blank(line[i]))) {
        // Copies the backslash here and the character after it below, so an escaped quote does not
        // flip the quoted state.
        if (line[i] == '\\' && quoted && i + 1 < line.size()) {
          t.text += line[i++];
        } else if (line[i] == '"') {
          quoted = !quoted;
        }
        t.text += line[i++];
      }
      if (quoted) {
        error = "a double quote is not closed";
        return false;
      }
    }
    t.end = i;
    out.push_back(std::move(t));
  }
  return true;
}

// The whole word must be a number: 3s fails because characters are left over, and an empty word
// fails too. std::from_chars accepts inf and nan, which the last test turns away; it takes no
// leading plus sign.
bool ParseNumber(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

// A FIELD of `expect field`: names joined by dots, each with any number of
// [index] after it.
bool ValidFieldPath(const std::string& f) {
  if (f.empty() || f.front() == '.' || f.front() == '[') return false;
  bool inName = false;
  for (std::size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (c == '.') {
      // A dot must follow a name or a closing bracket. The state is already cleared after a
      // bracket, hence the look back at the previous character.
      if (!inName && (i == 0 || f[i - 1] != ']')) return false;
      if (i + 1 >= f.size() || f[i + 1] == '.' || f[i + 1] == '[') return false;
      inName = false;
    } else if (c == '[') {
      std::size_t close = f.find(']', i);
      // Needs at least one digit and allows at most nine, so an accepted index is at most
      // 999999999 and fits a 32-bit int.
      if (close == std::string::npos || close == i + 1 || close > i + 10) return false;
      for (std::size_t k = i + 1; k < close; ++k)
        if (c = f[k]; c < '0' || c > '9') return false;
      i = close;
      inName = false;
      // After an index only a dot, another index or the end may come: list[2].x and grid[1][2]
      // pass, list[2]x does not.
      if (i + 1 < f.size() && f[i + 1] != '.' && f[i + 1] != '[') return false;
    } else if (c == ']') {
      // The branch above jumps over each matching bracket, so one met here has no partner.
      return false;
    } else {
      inName = true;
    }
  }
  return true;
}

// A number, or an inclusive range LO..HI.
bool ParseExpected(const std::string& w, const char* what, ExpectedNumber& out, std::string& error) {
  // Set before parsing, so ExpectedNumber::Text can quote the word in later messages, as
  // LineParser::Count does.
  out.written = w;
  if (std::size_t dots = w.find(".."); dots != std::string::npos) {
    if (!ParseNumber(w.substr(0, dots), out.lo) || !ParseNumber(w.substr(dots + 2), out.hi)) {
      error = std::string("expected a range LO..HI of numbers for ") + what + ", got '" + w + "'";
      return false;
    }
    // Equal bounds are allowed: 3..3 means exactly 3.
    if (out.lo > out.hi) {
      error = "the range " + w + " runs backwards";
      return false;
    }
    out.range = true;
    return true;
  }
  if (ParseNumber(w, out.lo)) {
    // Both ends are filled for a single value as well, so a check such as LineParser::Count can
    // test lo and hi without asking which form was written.
    out.hi = out.lo;
    out.range = false;
    return true;
  }
  error = std::string("expected a number or a range LO..HI for ") + what + ", got '" + w + "'";
  return false;
}

// Walks over one line's words from left to right. The readers that can fail return false with a
// reason in `error`, and the word they read stays consumed, so a caller gives up on the line
// rather than trying another form. The tokens and the line are only referred to and must outlive
// the parser.
class LineParser {
 public:
  LineParser(const std::vector<Token>& tokens, std::string_view line, std::size_t first)
      : tokens_(tokens), line_(line), next_(first) {}

  bool Done() const { return next_ >= tokens_.size(); }
  std::size_t Left() const { return tokens_.size() - next_; }
  // Call only when Done() is false; there is no bounds check. The same holds for Rest() and the
  // Peek() without an argument.
  const std::string& Word() { return tokens_[next_++].text; }

  // The raw text from the next word to the end of the line, comments aside.
  std::string Rest() {
    // Cuts from the original line rather than joining words, so quotes and inner spacing survive.
    // For [1,  2]  # note it returns [1,  2], since the tokenizer stopped at the comment.
    std::size_t from = tokens_[next_].begin;
    std::size_t to = tokens_.back().end;
    next_ = tokens_.size();
    return std::string(line_.substr(from, to - from));
  }

  bool Number(const char* what, double& out, std::string& error) {
    if (Done()) return Missing(what, error);
    const std::string& w = Word();
    if (ParseNumber(w, out)) return true;
    error = std::string("expected a number for ") + what + ", got '" + w + "'";
    return false;
  }
  bool Float(const char* what, float& out, std::string& error) {
    double d = 0;
    if (!Number(what, d, error)) return false;
    // The limit lies a little under the largest float, about 3.4e38, so the cast below stays in
    // range.
    if (std::fabs(d) > 3.0e38) {
      error = std::string(what) + " is out of range";
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }
  bool Expected(const char* what, ExpectedNumber& out, std::string& error) {
    if (Done()) return Missing(what, error);
    return ParseExpected(Word(), what, out, error);
  }
  // Whole numbers from 0, or a range of them: counts of things.
  bool Count(const char* what, ExpectedNumber& out, std::string& error) {
    if (!Expected(what, out, error)) return false;
    // Testing lo alone for negatives is enough, because ParseExpected guarantees that hi is not
    // below it.
    if (out.lo < 0 || out.lo != std::floor(out.lo) || out.hi != std::floor(out.hi) || out.hi > INT32_MAX) {
      error = std::string("expected a count (0, 1, 2, ... or LO..HI) for ") + what + ", got '" + out.Text() + "'";
      return false;
    }
    return true;
  }
  // Looks without consuming, for optional words such as `within`; the caller then takes the word
  // with Word(). False at the end of the line.
  bool Peek(const char* word) const { return !Done() && tokens_[next_].text == word; }
  const std::string& Peek() const { return tokens_[next_].text; }
  bool Text(const char* what, std::string& out, std::string& error) {
    if (Done()) return Missing(what, error);
    out = Word();
    // A pair of quotes with nothing between them is a word too, so being present does not mean
    // having text.
    if (out.empty()) {
      error = std::string(what) + " is empty";
      return false;
    }
    return true;
  }
  bool Bool(const char* what, bool& out, std::string& error) {
    if (Done()) return Missing(what, error);
    const std::string& w = Word();
    if (w == "true" || w == "false") {
      out = w == "true";
      return true;
    }
    error = std::string("expected true or false for ") + what + ", got '" + w + "'";
    return false;
  }
  bool End(std::string& error) {
    // Leftover words are an error, so an extra or misplaced argument is reported instead of being
    // ignored.
    if (Done()) return true;
    error = "unexpected '" + tokens_[next_].text + "' at the end of the line";
    return false;
  }

 private:
  static bool Missing(const char* what, std::string& error) {
    error = std::string("missing ") + what;
    return false;
  }

  const std::vector<Token>& tokens_;
  std::string_view line_;
  std::size_t next_;
};

// Serves both as text for messages and, through Words, as the list of names to suggest. A kind
// added to ParseExpect belongs here as well.
constexpr const char* kExpectations =
    "store, log, nolog, active, visible, position, localposition, rotation, localrotation, scale, localscale, "
    "field, count, animator, haptics, analytics or money";

// Turns a list written for people into its names: "a, b or c" gives a, b and c. A name in such a
// list therefore cannot contain a blank or be "or".
std::vector<std::string> Words(std::string_view list) {
  std::vector<std::string> out;
  std::string word;
  for (char ch : list) {
    if (ch == ',' || ch == ' ') {
      if (!word.empty() && word != "or") out.push_back(word);
      word.clear();
    } else {
      word += ch;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

std::string Unknown(const char* what, const std::string& word, const char* list) {
  return "unknown " + std::string(what) + " '" + word + "'" + DidYouMean(word, Words(list)) + " (" + list + ")";
}

// The kinds analytics reports come in, as the analytics sink names them.
constexpr const char* kAnalyticsKinds = "setup, mission_started, mission_completed or any";

// The pulse names come from the enum's table, so a new pulse is accepted without a change here;
// the last two words are added by hand. ParseExpect splits the result again to check the kind.
std::string HapticKinds() {
  std::string out;
  for (const EnumEntry& e : EnumTraits<HapticPulse>::entries) out += std::string(e.name) + ", ";
  return out + "Continuous or any";
}

// Shared by the six position, rotation and scale kinds. Each axis may be a number or a range of
// its own, and one optional number after them replaces the default tolerance of 0.01.
bool ParseVectorExpectation(LineParser& p, ScriptCommand& c, std::string& error) {
  if (!p.Text("PATH", c.path, error)) return false;
  c.label += " " + c.path;
  if (!p.Expected("X", c.axes[0], error) || !p.Expected("Y", c.axes[1], error) || !p.Expected("Z", c.axes[2], error))
    return false;
  c.tolerance = 0.01f;
  if (!p.Done()) {
    if (!p.Float("the tolerance", c.tolerance, error)) return false;
    if (c.tolerance < 0) {
      error = "the tolerance cannot be negative";
      return false;
    }
  }
  return p.End(error);
}

// Reads from the kind onwards, so it serves both `expect KIND ...` and `wait until KIND ...`. It
// checks the end of the line itself. The label must begin with "expect", since ParseScript swaps
// that word for "wait until".
bool ParseExpect(LineParser& p, ScriptCommand& c, std::string& error) {
  std::string kind;
  if (!p.Text((std::string("what to expect (") + kExpectations + ")").c_str(), kind, error)) return false;
  c.label = "expect " + kind;
  if (kind == "store") {
    c.op = ScriptOp::ExpectStore;
    if (!p.Text("KEY", c.path, error)) return false;
    c.label += " " + c.path;
    if (!p.Text("VALUE", c.expected, error)) return false;
    long long i = 0;
    double d = 0;
    // The range is tried first, then a 32-bit whole number, then any other number. 3000000000 does
    // not fit an int and is kept as a double.
    if (c.expected.find("..") != std::string::npos) {
      c.numeric = true;
      if (!ParseExpected(c.expected, "VALUE", c.number, error)) return false;
    } else if (ParseInt(c.expected, i) && i >= INT32_MIN && i <= INT32_MAX) {
      c.value = static_cast<int>(i);
    } else if (ParseNumber(c.expected, d)) {
      c.value = d;
    } else {
      error = "expected a number or a range LO..HI for VALUE, got '" + c.expected + "'";
      return false;
    }
    return p.End(error);
  }
  if (kind == "log" || kind == "nolog") {
    c.op = kind == "log" ? ScriptOp::ExpectLog : ScriptOp::ExpectNoLog;
    if (!p.Text("the TEXT to look for", c.path, error)) return false;
    c.label += " \"" + c.path + "\"";
    // Caught here rather than by End() to give a more useful hint, as unquoted text with spaces
    // arrives as several words.
    if (!p.Done()) {
      error = "put the TEXT in double quotes when it has spaces";
      return false;
    }
    return true;
  }
  if (kind == "active" || kind == "visible") {
    c.op = kind == "active" ? ScriptOp::ExpectActive : ScriptOp::ExpectVisible;
    if (!p.Text("PATH", c.path, error)) return false;
    c.label += " " + c.path;
    if (!p.Bool("the expected state", c.flag, error)) return false;
    c.expected = c.flag ? "true" : "false";
    return p.End(error);
  }
  const std::pair<const char*, ScriptOp> vectors[] = {
      {"position", ScriptOp::ExpectPosition}, {"localposition", ScriptOp::ExpectLocalPosition},
      {"rotation", ScriptOp::ExpectRotation}, {"localrotation", ScriptOp::ExpectLocalRotation},
      {"scale", ScriptOp::ExpectScale},       {"localscale", ScriptOp::ExpectLocalScale}};
  for (const auto& [name, op] : vectors)
    if (kind == name) {
      c.op = op;
      return ParseVectorExpectation(p, c, error);
    }
  if (kind == "field") {
    c.op = ScriptOp::ExpectField;
    if (!p.Text("PATH", c.path, error) || !p.Text("COMPONENT", c.component, error) ||
        !p.Text("FIELD", c.field, error))
      return false;
    if (!ValidFieldPath(c.field)) {
      error = "'" + c.field + "' is not a field path like name, list[2] or record.name";
      return false;
    }
    c.label += " " + c.path + " " + c.component + " " + c.field;
    // Rest() below needs at least one word left.
    if (p.Done()) {
      error = "missing VALUE (a JSON value: 3, 2.5, true, \"text\", [1, 2], or a range LO..HI)";
      return false;
    }
    c.expected = p.Rest();
    // Dots count as a range only when nothing marks the value as JSON: 1..3 is a range, while
    // "a..b" has quotes and stays text.
    if (c.expected.find("..") != std::string::npos && c.expected.find_first_of("\"[{ \t") == std::string::npos) {
      c.numeric = true;
      return ParseExpected(c.expected, "VALUE", c.number, error);
    }
    // Must come before the parse, so that a value nested too deep is never built.
    if (JsonNesting(c.expected) > kMaxValueNesting) {
      error = "VALUE is nested more than " + std::to_string(kMaxValueNesting) +
              " deep; no field of the game is";
      return false;
    }
    // The false turns exceptions off; bad text gives a discarded value, tested next. No End() is
    // needed, as Rest() took the whole line.
    c.value = json::parse(c.expected, nullptr, false);
    if (c.value.is_discarded()) {
      error = "VALUE '" + c.expected + "' is not a JSON value (text goes in double quotes)";
      return false;
    }
    return true;
  }
  if (kind == "money") {
    c.op = ScriptOp::ExpectMoney;
    if (!p.Expected("N", c.number, error)) return false;
    c.expected = c.number.Text();
    return p.End(error);
  }
  if (kind == "count") {
    c.op = ScriptOp::ExpectCount;
    if (!p.Text("PATH", c.path, error)) return false;
    c.label += " " + c.path;
    if (!p.Count("N", c.number, error)) return false;
    c.expected = c.number.Text();
    return p.End(error);
  }
  if (kind == "animator") {
    c.op = ScriptOp::ExpectAnimator;
    if (!p.Text("PATH", c.path, error) || !p.Text("PARAM", c.name, error)) return false;
    c.label += " " + c.path + " " + c.name;
    // A truth value goes into `value` and leaves `numeric` false; anything else must be a number
    // or range and goes into `number`.
    if (p.Peek("true") || p.Peek("false")) {
      bool b = false;
      // The result can be ignored because the Peek calls have already matched the word.
      p.Bool("VALUE", b, error);
      c.value = b;
      c.expected = b ? "true" : "false";
    } else {
      if (!p.Expected("VALUE (true, false, a number or LO..HI)", c.number, error)) return false;
      c.numeric = true;
      c.expected = c.number.Text();
    }
    return p.End(error);
  }
  if (kind == "haptics") {
    c.op = ScriptOp::ExpectHaptics;
    const std::string kinds = HapticKinds();
    if (!p.Text(("KIND (" + kinds + ")").c_str(), c.name, error)) return false;
    const std::vector<std::string> known = Words(kinds);
    if (std::find(known.begin(), known.end(), c.name) == known.end()) {
      error = Unknown("haptic kind", c.name, kinds.c_str());
      return false;
    }
    c.label += " " + c.name;
    if (!p.Count("N", c.number, error)) return false;
    c.expected = c.number.Text();
    // Without this part `within` keeps its default of -1, meaning no time limit, so a given window
    // has to be above 0 to be told apart.
    if (p.Peek("within")) {
      p.Word();
      if (!p.Number("the seconds after 'within'", c.within, error)) return false;
      if (c.within <= 0) {
        error = "the seconds after 'within' must be more than 0";
        return false;
      }
    }
    return p.End(error);
  }
  if (kind == "analytics") {
    c.op = ScriptOp::ExpectAnalytics;
    if (!p.Text((std::string("KIND (") + kAnalyticsKinds + ")").c_str(), c.name, error)) return false;
    const std::vector<std::string> kinds = Words(kAnalyticsKinds);
    if (std::find(kinds.begin(), kinds.end(), c.name) == kinds.end()) {
      error = Unknown("analytics kind", c.name, kAnalyticsKinds);
      return false;
    }
    c.label += " " + c.name;
    if (!p.Count("N", c.number, error)) return false;
    c.expected = c.number.Text();
    if (p.Peek("mission")) {
      p.Word();
      std::string m;
      long long n = 0;
      if (!p.Text("the mission number", m, error)) return false;
      // Mission 0 is accepted; -1 is the default that stands for no mission given.
      if (!ParseInt(m, n) || n < 0 || n > INT32_MAX) {
        error = "expected a mission number after 'mission', got '" + m + "'";
        return false;
      }
      c.mission = static_cast<int>(n);
    }
    return p.End(error);
  }
  error = Unknown("expectation", kind, kExpectations);
  return false;
}

constexpr const char* kCommands =
    "at, wait, joystick, release, walk, teleport, click, activate, store, pause, resume, quit or expect";

// Needs at least one word left. Each branch sets the operation and reads its arguments, and the
// shared End() at the bottom refuses extra words; only `expect` returns early, because ParseExpect
// does that check.
bool ParseCommand(LineParser& p, ScriptCommand& c, std::string& error) {
  std::string word = p.Word();
  c.label = word;
  if (word == "joystick") {
    c.op = ScriptOp::Joystick;
    if (!p.Float("H", c.vector.x, error) || !p.Float("V", c.vector.y, error)) return false;
    for (float axis : {c.vector.x, c.vector.y})
      if (axis < -1 || axis > 1) {
        error = "the joystick's axes run from -1 to 1, got " + Num(axis);
        return false;
      }
  } else if (word == "release") {
    c.op = ScriptOp::Release;
  } else if (word == "walk") {
    c.op = ScriptOp::Walk;
    // The target lies on the floor: the second number goes to z, and y stays 0.
    if (!p.Float("X", c.vector.x, error) || !p.Float("Z", c.vector.z, error)) return false;
    c.label += " " + Num(c.vector.x) + " " + Num(c.vector.z);
    c.tolerance = kWalkTolerance;
    if (p.Peek("within")) {
      p.Word();
      if (!p.Float("the tolerance after 'within'", c.tolerance, error)) return false;
      // Nothing walks onto a point exactly; a tolerance of 0 would never arrive.
      if (!(c.tolerance > 0)) {
        error = "a walk's tolerance must be more than 0, got " + Num(c.tolerance);
        return false;
      }
    } else if (double third = 0; !p.Done() && ParseNumber(p.Peek(), third)) {
      // `walk 1 0 2`, written as a teleport's X Y Z out of habit, would walk
      // to (1, 0) and stop anywhere within 2 of it: no bare number is taken
      // for a tolerance.
      const std::string x = Num(c.vector.x);
      const std::string z = Num(c.vector.z);
      const std::string& written = p.Word();
      // For `walk 1 0 2` this offers 'walk 1 2' and 'walk 1 0 within 2', the two things the line
      // could have meant.
      error = "walk takes X Z, and a tolerance only after 'within': to walk to (" + x + ", " + written +
              ") write 'walk " + x + " " + written + "', for a tolerance of " + written + " 'walk " + x + " " + z +
              " within " + written + "'";
      return false;
    }
  } else if (word == "teleport") {
    c.op = ScriptOp::Teleport;
    if (!p.Float("X", c.vector.x, error) || !p.Float("Y", c.vector.y, error) || !p.Float("Z", c.vector.z, error))
      return false;
  } else if (word == "click") {
    c.op = ScriptOp::Click;
    if (!p.Text("PATH", c.path, error)) return false;
    c.label += " " + c.path;
  } else if (word == "activate") {
    c.op = ScriptOp::Activate;
    if (!p.Text("PATH", c.path, error)) return false;
    c.label += " " + c.path;
    if (!p.Bool("the state to set", c.flag, error)) return false;
  } else if (word == "store") {
    c.op = ScriptOp::Store;
    if (!p.Text("KEY", c.path, error) || !ValidStoreKey(c.path, error)) return false;
    c.label += " " + c.path;
    if (!p.Text("VALUE", c.expected, error)) return false;
    SettingsStore::Value v;
    if (!ParseStoreValue(c.expected, v, error)) return false;
    // The JSON value's own type carries the difference between a whole and a fractional setting,
    // so an Int must not be widened here.
    if (v.kind == SettingsStore::Kind::Int) c.value = v.intValue;
    else c.value = v.floatValue;
  } else if (word == "pause") {
    c.op = ScriptOp::Pause;
  } else if (word == "resume") {
    c.op = ScriptOp::Resume;
  } else if (word == "quit") {
    c.op = ScriptOp::Quit;
  } else if (word == "expect") {
    return ParseExpect(p, c, error);
  } else {
    error = Unknown("command", word, kCommands);
    return false;
  }
  return p.End(error);
}

}  // namespace

bool ParseScript(std::string_view text, const std::string& file, Script& out, std::string& error) {
  out = Script{};
  out.file = file;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark some editors write
  // The script time reached so far. Plain waits add to it and `at` sets it; a `wait until` leaves
  // it alone, so the lines after one carry the same time.
  double cursor = 0;
  double before = 0;
  int quitLine = 0;
  double quitTime = 0;
  int lineNo = 0;
  std::size_t start = 0;
  // The <= lets a last line without a newline, or an empty text, still get its turn; start then
  // moves to size + 1 and ends the loop.
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    auto fail = [&](const std::string& why) {
      error = file + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };

    std::vector<Token> tokens;
    std::string why;
    if (!Tokenize(line, tokens, why)) return fail(why);
    // Blank and comment lines are skipped only after being counted, which keeps the numbers in
    // messages right.
    if (tokens.empty()) continue;

    LineParser p(tokens, line, 0);
    const std::string& first = tokens[0].text;
    // Negative means that this line is not a `wait until`.
    double until = -1;
    if (first == "wait") {
      p.Word();
      double n = 0;
      // True for `wait until ...`, which uses the default limit of kUntilSeconds; `wait 5 until
      // ...` brings its own.
      const bool bare = p.Peek("until");
      if (!bare) {
        if (!p.Number("the seconds to wait", n, why)) return fail(why);
        if (n < 0) return fail("cannot wait a negative time");
      }
      // A plain wait produces no command; it only moves the time for the lines after it.
      if (!p.Peek("until")) {
        if (!p.End(why)) return fail(why);
        cursor += n;
        if (cursor > kMaxRunSeconds) return fail("the script runs past " + Num(kMaxRunSeconds) + " s");
        continue;
      }
      p.Word();
      if (!bare && n <= 0) return fail("'wait N until' waits at most N seconds, which must be more than 0");
      until = bare ? kUntilSeconds : n;
    }
    if (first == "at") {
      p.Word();
      double t = 0;
      if (!p.Number("the time in seconds", t, why)) return fail(why);
      if (t < 0) return fail("times cannot be negative");
      if (t > kMaxRunSeconds) return fail("the script runs past " + Num(kMaxRunSeconds) + " s");
      // The slack absorbs rounding in added waits: three waits of 0.1 reach 0.30000000000000004,
      // and `at 0.3` must still be accepted after them.
      if (t + 1e-9 < cursor)
        return fail("time " + Num(t) + " is before the script's time " + Num(cursor) + "; lines run in order");
      if (p.Done()) return fail("missing the command to run at " + Num(t));
      // Index 2 exists because the Done() test above found a word after `at` and the time. These
      // two words are handled in this function, not in ParseCommand, so they cannot be nested.
      if (tokens[2].text == "at" || tokens[2].text == "wait")
        return fail("'at' takes a command, not '" + tokens[2].text + "'");
      before = cursor;
      cursor = t;
    }

    ScriptCommand c;
    c.line = lineNo;
    c.time = cursor;
    c.at = first == "at";
    // After `wait 2`, the line `at 5 release` gets time 5 and follows 2; a line without `at` gets
    // its own time in both.
    c.follows = c.at ? before : cursor;
    if (until >= 0) {
      if (!ParseExpect(p, c, why)) return fail(why);
      c.until = until;
      // Replaces the leading "expect", so "expect money" becomes "wait until money" in messages.
      c.label = "wait until" + c.label.substr(std::string_view("expect").size());
    } else if (!ParseCommand(p, c, why)) {
      return fail(why);
    }
    // Commands at the same moment as the quit are still accepted; only later ones are refused.
    if (quitLine != 0 && c.time > quitTime + 1e-9)
      return fail("nothing runs after the quit at line " + std::to_string(quitLine));
    // The first quit fixes the end, even if another follows at the same time.
    if (c.op == ScriptOp::Quit && quitLine == 0) {
      quitLine = lineNo;
      quitTime = c.time;
    }
    out.commands.push_back(std::move(c));
  }
  // With a quit, waits written after it do not lengthen the script.
  out.endTime = quitLine != 0 ? quitTime : cursor;
  return true;
}

bool LoadScript(const std::string& path, Script& out, std::string& error) {
  // A directory opens as a stream and reads as nothing, which would run no
  // script at all and pass.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a directory, not a script";
    return false;
  }
  // Binary mode leaves carriage returns in the text; Tokenize counts them as blanks, so files with
  // Windows line ends parse the same.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  std::ostringstream s;
  // An empty file sets the fail bit on this stream, but str() still returns an empty text, which
  // parses as a script with no commands.
  s << in.rdbuf();
  return ParseScript(s.str(), path, out, error);
}

}  // namespace bistro

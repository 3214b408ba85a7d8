/*
 * Works out how many objects and how much JSON each template adds where it is used, and which
 * templates lead into a loop. The constructor indexes the names, records what each definition
 * uses, then runs Plan, which settles a template after those it uses. CostOf and Circle rely on
 * those results, so costing an object walks its own JSON but not that of its templates.
 */
#include "platform/data/scene_templates.h"

#include <algorithm>
#include <limits>

namespace bistro {

using nlohmann::json;

namespace {

// A quarter of the range lets two capped sums be added without wrapping. Totals can get there:
// when each template uses the one before it twice, the count doubles with every template.
constexpr std::uint64_t kCap = std::numeric_limits<std::uint64_t>::max() / 4;

std::uint64_t Sum(std::uint64_t a, std::uint64_t b) { return std::min(kCap, a + b); }

void AddInto(BuildCost& total, const BuildCost& c) {
  total.objects = Sum(total.objects, c.objects);
  total.expansion = Sum(total.expansion, c.expansion);
}

// Every value in `j`, itself included.
std::uint64_t SizeOf(const json& j) {
  std::uint64_t n = 1;
  if (j.is_structured())
    for (const json& v : j) n = Sum(n, SizeOf(v));
  return n;
}

const json* ChildrenOf(const json& raw) {
  if (!raw.is_object()) return nullptr;
  auto kids = raw.find("children");
  return kids != raw.end() && kids->is_array() ? &*kids : nullptr;
}

}  // namespace

TemplatePlan::TemplatePlan(const json* templates) {
  if (templates && templates->is_object()) {
    for (auto it = templates->begin(); it != templates->end(); ++it) {
      index_.emplace(it.key(), names_.size());
      names_.push_back(it.key());
      infos_.push_back({&*it, {}, false, {}});
    }
  }
  // Needs the complete index, since a definition may name a template that comes later.
  for (Info& info : infos_) {
    if (!info.def->is_object()) continue;
    Collect(*info.def, info.uses);  // its own "template" and its children's
  }
  Plan();
}

const TemplatePlan::Info* TemplatePlan::Find(const json& raw) const {
  if (!raw.is_object()) return nullptr;
  auto t = raw.find("template");
  if (t == raw.end() || !t->is_string()) return nullptr;
  auto it = index_.find(t->get_ref<const std::string&>());
  return it == index_.end() ? nullptr : &infos_[it->second];
}

void TemplatePlan::Collect(const json& raw, std::vector<std::size_t>& uses) const {
  if (const Info* used = Find(raw)) uses.push_back(static_cast<std::size_t>(used - infos_.data()));
  if (const json* kids = ChildrenOf(raw))
    for (const json& kid : *kids) Collect(kid, uses);
}

// Depth first over the templates, without recursion: a chain of templates
// can be as long as the file allows.
void TemplatePlan::Plan() {
  enum class Mark { New, Open, Done };
  std::vector<Mark> marks(infos_.size(), Mark::New);
  struct Step {
    std::size_t at;
    std::size_t next = 0;
  };
  std::vector<Step> stack;
  for (std::size_t start = 0; start < infos_.size(); ++start) {
    if (marks[start] != Mark::New) continue;
    marks[start] = Mark::Open;
    stack.push_back({start});
    while (!stack.empty()) {
      Step& s = stack.back();
      Info& info = infos_[s.at];
      if (s.next < info.uses.size()) {
        // Advanced before the push below, which may move the stack's storage and leave s dangling;
        // the next round fetches s afresh.
        std::size_t used = info.uses[s.next++];
        if (marks[used] == Mark::Open) info.circular = true;
        else if (marks[used] == Mark::New) {
          marks[used] = Mark::Open;
          stack.push_back({used});
        }
        continue;
      }
      // Circular means reaching a loop, not just lying on one: if A uses B and B uses itself, both
      // are marked.
      for (std::size_t used : info.uses) info.circular = info.circular || infos_[used].circular;
      marks[s.at] = Mark::Done;
      if (!info.circular) {
        // Everything it uses is planned by now.
        const json& def = *info.def;
        BuildCost kids;
        // The template's own object is left for CostOf to count. A definition {"children": [{},
        // {}]} has expansion 4: the object, the array and its two elements.
        kids.expansion = SizeOf(def);
        if (const Info* base = Find(def)) AddInto(kids, base->kids);
        if (const json* list = ChildrenOf(def))
          for (const json& kid : *list) AddInto(kids, CostOf(kid));
        info.kids = kids;
      }
      stack.pop_back();
    }
  }
}

BuildCost TemplatePlan::CostOf(const json& raw) const {
  BuildCost cost{1, 0};
  // An unknown or circular template adds nothing here; Plan leaves kids unfilled for a circular
  // one.
  if (const Info* used = Find(raw); used && !used->circular) AddInto(cost, used->kids);
  if (const json* kids = ChildrenOf(raw))
    for (const json& kid : *kids) AddInto(cost, CostOf(kid));
  return cost;
}

// The result includes the way into the loop: if A uses B, and B and C use each other, A gives "A
// -> B -> C -> B". An unknown or non-circular name gives an empty string.
std::string TemplatePlan::Circle(const std::string& name) const {
  auto it = index_.find(name);
  if (it == index_.end() || !infos_[it->second].circular) return {};
  // Every circular template uses another circular one; follow them until
  // one comes round again.
  std::vector<std::size_t> path = {it->second};
  while (true) {
    const Info& info = infos_[path.back()];
    std::size_t next = infos_.size();
    for (std::size_t used : info.uses)
      if (infos_[used].circular) {
        next = used;
        break;
      }
    if (next == infos_.size()) break;  // cannot happen; keeps the loop finite
    bool seen = std::find(path.begin(), path.end(), next) != path.end();
    path.push_back(next);
    if (seen) break;
  }
  std::string out;
  for (std::size_t i = 0; i < path.size(); ++i) out += (i ? " -> " : "") + names_[path[i]];
  return out;
}

}  // namespace bistro

// SPDX-License-Identifier: GPL-3.0-or-later
#include "facts/FactMemory.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>

namespace {

// Keeps a player's facts in a list, with a table from type and state to the position in that list,
// and turns both into text and back. RecordAnswer is where an answer changes a fact: it numbers
// the question, updates the counts and sets the step and the due point. IsDue and NextDue then
// compare those with the question about to be asked or with the date. Entries are appended and
// never removed singly, so a position stays valid until Clear. Pointers from Find, NextDue and
// ReviewList do not: a new fact can move the whole list.
constexpr std::string_view kHeader = "FM1";
// Counters are cut to this after adding 1; it lies far enough below the 32-bit limit that the
// addition cannot overflow first.
constexpr int kMaxCount = 1000000000;
constexpr int kMaxDate = 99991231;

// Plain decimal digits in [lo, hi].
bool ReadNumber(std::string_view text, int lo, int hi, int& out) {
  // Ten characters always fit a long long, so a number that is too large reaches the range check
  // instead of overflowing.
  if (text.empty() || text.size() > 10) return false;
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text has to be used up, so "12x" fails, and `out` keeps its old value on failure.
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// Splits `text` at `delim`; an empty text is no items.
std::vector<std::string_view> Split(std::string_view text, char delim) {
  std::vector<std::string_view> out;
  if (text.empty()) return out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(delim, start);
    // A delimiter at the end yields a last empty item: "a," gives "a" and "". Parse depends on
    // this for facts without wrong picks.
    out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

bool ValidType(int t) { return t >= 1 && t <= FactMemory::kTypeCount; }
bool ValidState(int s) { return s >= 1 && s <= FactMemory::kStateCount; }

}  // namespace

// Filled with -1 because 0 is a real position in the list. The extra row and column let the
// 1-based IDs index the table directly.
std::array<std::array<int, FactMemory::kStateCount + 1>, FactMemory::kTypeCount + 1> FactMemory::Unindexed() {
  std::array<std::array<int, kStateCount + 1>, kTypeCount + 1> index{};
  for (auto& row : index) row.fill(-1);
  return index;
}

void FactMemory::Clear() {
  facts_.clear();
  index_ = Unindexed();
  questionCount_ = 0;
}

const FactMemory::Fact* FactMemory::Find(int pType, int pState) const {
  if (!ValidType(pType) || !ValidState(pState)) return nullptr;
  const int i = index_[static_cast<std::size_t>(pType)][static_cast<std::size_t>(pState)];
  return i < 0 ? nullptr : &facts_[static_cast<std::size_t>(i)];
}

FactMemory::Fact* FactMemory::FindMutable(int pType, int pState) { return const_cast<Fact*>(Find(pType, pState)); }

// A miss on question 10 sets step 1, due at 13. Right answers on 13 and 21 set step 2, due at 21,
// and step 3, due at 41; a right answer on 41 sets step 4, which waits on the date. One more takes
// the fact out of review.
bool FactMemory::RecordAnswer(int pType, int pState, bool pRight, int pPicked, int pDate) {
  if (!ValidType(pType) || !ValidState(pState)) return false;
  Fact* fact = FindMutable(pType, pState);
  if (!fact) {
    // The size is read before the push, which makes it the position of the new fact.
    index_[static_cast<std::size_t>(pType)][static_cast<std::size_t>(pState)] = static_cast<int>(facts_.size());
    facts_.push_back(Fact{});
    fact = &facts_.back();
    fact->type = pType;
    fact->state = pState;
  }
  const int number = std::min(questionCount_ + 1, kMaxCount);
  questionCount_ = number;
  fact->asked = std::min(fact->asked + 1, kMaxCount);
  fact->lastQuestion = number;
  fact->lastDate = pDate;
  if (pRight) {
    fact->right = std::min(fact->right + 1, kMaxCount);
    if (fact->InReview()) {
      fact->step += 1;
      if (fact->step > kLastStep) {
        fact->step = kNotInReview;
        fact->dueQuestion = fact->dueDate = 0;
      } else if (fact->step == kLastStep) {
        fact->dueQuestion = 0;
        fact->dueDate = pDate;
      } else {
        fact->dueQuestion = number + kReviewGaps[static_cast<std::size_t>(fact->step - 1)];
      }
    }
    return true;
  }
  fact->wrong = std::min(fact->wrong + 1, kMaxCount);
  fact->step = 1;
  fact->dueQuestion = number + kReviewGaps[0];
  fact->dueDate = 0;
  // A pick outside the table, or equal to the right state, is not remembered, though the miss
  // itself has already been counted.
  if (ValidState(pPicked) && pPicked != pState) {
    auto& picks = fact->wrongPicks;
    auto it = std::find_if(picks.begin(), picks.end(), [&](const auto& p) { return p.first == pPicked; });
    int times = 1;
    if (it != picks.end()) {
      times = std::min(it->second + 1, kMaxCount);
      picks.erase(it);
    }
    // An old pick moves to the front with its count raised. From 5 (2 times), 9 (1), 12 (1),
    // picking 9 gives 9 (2), 5 (2), 12 (1); picking 20 next pushes out 12 and its count.
    picks.insert(picks.begin(), {pPicked, times});
    if (picks.size() > kMaxWrongPicks) picks.resize(kMaxWrongPicks);
  }
  return true;
}

bool FactMemory::IsDue(const Fact& pFact, int pDate) const {
  if (!pFact.InReview()) return false;
  if (pFact.step == kLastStep) return pDate > pFact.dueDate;
  // The question about to be asked has number questionCount_ + 1, so a fact due at 13 comes up
  // once 12 have been answered.
  return questionCount_ + 1 >= pFact.dueQuestion;
}

const FactMemory::Fact* FactMemory::NextDue(const std::array<bool, kTypeCount + 1>& pTypeOn, int pDate) const {
  const Fact* best = nullptr;
  // Waiting past due, in questions; a day-step fact counts as due from its scheduling question.
  auto overdue = [&](const Fact& f) {
    return f.step == kLastStep ? questionCount_ + 1 - f.lastQuestion : questionCount_ + 1 - f.dueQuestion;
  };
  for (const Fact& f : facts_) {
    if (!f.InReview() || !pTypeOn[static_cast<std::size_t>(f.type)] || !IsDue(f, pDate)) continue;
    // The strict comparison leaves a tie to the fact that was first recorded earlier.
    if (!best || overdue(f) > overdue(*best)) best = &f;
  }
  return best;
}

std::vector<const FactMemory::Fact*> FactMemory::ReviewList() const {
  std::vector<const Fact*> out;
  for (const Fact& f : facts_)
    if (f.InReview()) out.push_back(&f);
  // The most missed first, then the most recently asked.
  std::stable_sort(out.begin(), out.end(), [](const Fact* a, const Fact* b) {
    return a->wrong != b->wrong ? a->wrong > b->wrong : a->lastQuestion > b->lastQuestion;
  });
  return out;
}

// A fact of type 1 about state 45, missed on question 10 by picking 29, becomes
// "1.45:1,0,1,10,D,1,13,0,29*1", where D is the date. Without picks the entry ends in a comma.
std::string FactMemory::Serialize() const {
  if (facts_.empty() && questionCount_ == 0) return "";
  std::string out;
  out.reserve(16 + facts_.size() * 40);
  out += kHeader;
  out += ';';
  out += std::to_string(questionCount_);
  auto put = [&out](int v, char after) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    if (after) out += after;
  };
  for (const Fact& f : facts_) {
    out += ';';
    put(f.type, '.');
    put(f.state, ':');
    put(f.asked, ',');
    put(f.right, ',');
    put(f.wrong, ',');
    put(f.lastQuestion, ',');
    put(f.lastDate, ',');
    put(f.step, ',');
    put(f.dueQuestion, ',');
    put(f.dueDate, ',');
    for (std::size_t i = 0; i < f.wrongPicks.size(); ++i) {
      if (i) out += '/';
      put(f.wrongPicks[i].first, '*');
      put(f.wrongPicks[i].second, 0);
    }
  }
  return out;
}

// Everything is read into a local memory that replaces `pOut` only after the last entry has
// passed, so a failure halfway leaves no partial list behind.
bool FactMemory::Parse(const std::string& pText, FactMemory& pOut, std::string& pError) {
  pOut.Clear();
  if (pText.empty()) return true;
  FactMemory m;
  auto fail = [&](const std::string& why) {
    pError = why;
    pOut.Clear();
    return false;
  };
  const std::vector<std::string_view> parts = Split(pText, ';');
  if (parts.size() < 2 || parts[0] != kHeader) return fail("it does not begin with " + std::string(kHeader));
  if (!ReadNumber(parts[1], 0, kMaxCount, m.questionCount_)) return fail("its question count is not a number");
  for (std::size_t n = 2; n < parts.size(); ++n) {
    const std::string_view entry = parts[n];
    const std::string where = "entry " + std::to_string(n - 1);
    // The colon has to follow the dot, or the length colon - dot - 1 below would wrap around.
    const std::size_t dot = entry.find('.'), colon = entry.find(':');
    if (dot == std::string_view::npos || colon == std::string_view::npos || colon < dot)
      return fail(where + " is not type.state:values");
    Fact f;
    if (!ReadNumber(entry.substr(0, dot), 1, kTypeCount, f.type) ||
        !ReadNumber(entry.substr(dot + 1, colon - dot - 1), 1, kStateCount, f.state))
      return fail(where + " names no fact of the game");
    const std::vector<std::string_view> v = Split(entry.substr(colon + 1), ',');
    if (v.size() != 9) return fail(where + " does not hold nine values");
    // The question count was read first because it bounds lastQuestion: no fact can have been
    // asked after the last question.
    if (!ReadNumber(v[0], 0, kMaxCount, f.asked) || !ReadNumber(v[1], 0, kMaxCount, f.right) ||
        !ReadNumber(v[2], 0, kMaxCount, f.wrong) || !ReadNumber(v[3], 0, m.questionCount_, f.lastQuestion) ||
        !ReadNumber(v[4], 0, kMaxDate, f.lastDate) || !ReadNumber(v[5], 0, kLastStep, f.step) ||
        !ReadNumber(v[6], 0, kMaxCount, f.dueQuestion) || !ReadNumber(v[7], 0, kMaxDate, f.dueDate))
      return fail(where + " holds a number out of range");
    if (static_cast<long long>(f.right) + f.wrong > f.asked)
      return fail(where + " has more answers than questions");
    for (std::string_view pick : Split(v[8], '/')) {
      const std::size_t star = pick.find('*');
      int id = 0, times = 0;
      if (star == std::string_view::npos || !ReadNumber(pick.substr(0, star), 1, kStateCount, id) ||
          !ReadNumber(pick.substr(star + 1), 1, kMaxCount, times) || f.wrongPicks.size() >= kMaxWrongPicks)
        return fail(where + " has a wrong pick that is not state*times");
      f.wrongPicks.emplace_back(id, times);
    }
    // Looks in the table filled by the earlier entries, so a second entry for the same type and
    // state is refused rather than hiding the first.
    if (m.Find(f.type, f.state)) return fail(where + " repeats a fact");
    m.index_[static_cast<std::size_t>(f.type)][static_cast<std::size_t>(f.state)] = static_cast<int>(m.facts_.size());
    m.facts_.push_back(std::move(f));
  }
  pOut = std::move(m);
  return true;
}

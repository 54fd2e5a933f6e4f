#include "core/swap_search.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <queue>
#include <type_traits>

#include "core/exact_scores.hpp"

namespace hakgeup {
namespace {

// Students of one kind share their gender kind (boy, girl, other) and their
// former class (or none): swapping two of one kind changes no count.
constexpr size_t GENDER_KINDS = 3;
constexpr size_t COUNTED_GENDERS = 2;  // boys and girls; others count in neither

size_t gender_kind(Gender gender) {
  switch (gender) {
    case Gender::MALE:
      return 0;
    case Gender::FEMALE:
      return 1;
    case Gender::OTHER:
      break;
  }
  return 2;
}

template <class Integer>
Integer integer_from(const mpz_class& z) {
  if constexpr (std::is_same_v<Integer, mpz_class>) {
    return z;
  } else {
    return to_int128(z);
  }
}

// The search over one set of classes, in exact arithmetic on `Integer`.
template <class Integer>
class SwapSearch {
 public:
  SwapSearch(const PlacedStudents& placed, const ExactScores& exact)
      : class_count_(placed.class_count),
        former_kinds_(placed.former_class_count + 1),
        students_(placed.students.size()),
        classes_(class_count_),
        former_count_(class_count_ * placed.former_class_count),
        former_share_(placed.former_class_shares),
        separation_count_(class_count_ * placed.separation_groups.size()) {
    std::vector<char> joined(students_.size());
    for (const std::vector<size_t>& group : placed.join_groups) {
      for (size_t s : group) joined[s] = 1;
    }
    for (size_t g = 0; g < placed.separation_groups.size(); ++g) {
      for (size_t s : placed.separation_groups[g]) students_[s].separation_groups.push_back(g);
    }
    for (size_t s = 0; s < students_.size(); ++s) {
      const PlacedStudent& p = placed.students[s];
      Student& student = students_[s];
      student.gender = gender_kind(p.gender);
      student.former = p.former_class == NO_FORMER_CLASS ? NO_FORMER : p.former_class;
      student.score = integer_from<Integer>(exact.scores[s]);
      ++classes_[p.class_index].size;
      enter(s, p.class_index, !joined[s] && !p.held);
    }
    const Integer size_multiple = integer_from<Integer>(exact.size_multiple);
    for (ClassState& c : classes_) {
      // A class size is far below 2^31, so it fits the long of GMP's division on
      // every system (Windows' long has 32 bits).
      c.weight = c.size > 0 ? Integer(size_multiple / static_cast<long>(c.size)) : Integer(0);
      c.average = c.score_sum * c.weight;
    }
    refresh_measures();
    start_spread_ = highest_ - lowest_;
    start_excess_ = largest_excess();
  }

  std::vector<StudentSwap> run() {
    if (class_count_ < 2) return {};
    for (;;) {
      const bool counted = improve_counts();
      const bool narrowed = narrow_spread();
      if (!counted && !narrowed) return swaps_;
    }
  }

 private:
  static constexpr size_t NO_FORMER = static_cast<size_t>(-1);

  struct Student {
    size_t class_index = 0;
    size_t gender = 0;  // gender kind
    size_t former = 0;  // former class number, or NO_FORMER
    Integer score = 0;
    std::vector<size_t> separation_groups;
  };

  // Movable students of one kind in one class, by ascending score, then number.
  struct Bucket {
    size_t kind;
    std::vector<size_t> members;
  };

  struct ClassState {
    int64_t size = 0;
    Integer score_sum = 0;
    // weight = size multiple / size, and average = score sum * weight: the
    // class average times the size multiple, a whole number that orders the
    // classes as their averages do.
    Integer weight = 0;
    Integer average = 0;
    int64_t gender_count[COUNTED_GENDERS] = {0, 0};
    std::vector<Bucket> buckets;  // its movable students by kind, ascending
  };

  // The spread of the averages (scaled), then how many classes hold the
  // highest or the lowest average: smaller is better, in that order.
  struct Spread {
    Integer spread;
    int64_t ties;
    bool operator<(const Spread& o) const {
      return spread < o.spread || (spread == o.spread && ties < o.ties);
    }
  };

  // The highest and lowest averages of all classes but two, and how many
  // classes hold each.
  struct Extremes {
    bool any = false;
    Integer highest = 0;
    int64_t at_highest = 0;
    Integer lowest = 0;
    int64_t at_lowest = 0;
  };

  struct Pick {
    size_t first;
    size_t second;
    Spread after;
  };

  // How a swap of a student of kind `first` from class a with one of kind
  // `second` from class b changes the two counting potentials:
  //   genders: the sum over classes of boys squared plus girls squared, which
  //     falls only when a count moves between classes two or more apart, so it
  //     rests once every two classes are within one of each other;
  //   formers: the crowding, the sum over classes and former classes of the
  //     square of the students beyond the even share plus one, which is zero
  //     exactly when the former-class mix meets its target.
  struct CountGain {
    int64_t genders;
    int64_t formers;
    size_t first_kind;
    size_t second_kind;
    auto operator<=>(const CountGain&) const = default;
  };

  size_t kind_of(const Student& s) const {
    return s.gender * former_kinds_ + (s.former == NO_FORMER ? former_kinds_ - 1 : s.former);
  }
  size_t gender_of_kind(size_t kind) const { return kind / former_kinds_; }
  size_t former_of_kind(size_t kind) const {
    const size_t former = kind % former_kinds_;
    return former + 1 == former_kinds_ ? NO_FORMER : former;
  }
  size_t former_cell(size_t c, size_t former) const { return c * (former_kinds_ - 1) + former; }
  size_t separation_cell(size_t group, size_t c) const { return group * class_count_ + c; }

  // The movable students of one kind in class c, or nullptr when it has none.
  const std::vector<size_t>* bucket(size_t c, size_t kind) const {
    const std::vector<Bucket>& buckets = classes_[c].buckets;
    auto found = std::lower_bound(buckets.begin(), buckets.end(), kind, kind_before);
    return found != buckets.end() && found->kind == kind ? &found->members : nullptr;
  }
  static bool kind_before(const Bucket& bucket, size_t kind) { return bucket.kind < kind; }

  // --- Priorities 1 and 2: the counts of genders and former classes ---------

  // Sweeps over every pair of classes, swapping within a pair while a swap
  // lowers the counting potentials, until a whole sweep makes no swap.
  bool improve_counts() {
    bool any = false;
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t a = 0; a < class_count_; ++a) {
        for (size_t b = a + 1; b < class_count_; ++b) {
          while (improve_counts_between(a, b)) changed = any = true;
        }
      }
    }
    return any;
  }

  // Makes the first swap between classes a and b, in the order of the gains
  // that lower the counting potentials, whose kinds hold two students that may
  // change places without widening the spread beyond the start; false when none.
  bool improve_counts_between(size_t a, size_t b) {
    start_gains(a, b);
    const Extremes others = extremes_without(a, b);
    while (std::optional<CountGain> gain = next_gain()) {
      std::optional<Pick> pick =
          best_pair(a, b, *bucket(a, gain->first_kind), *bucket(b, gain->second_kind), others);
      if (pick && !(start_spread_ < pick->after.spread)) {
        swap(pick->first, pick->second);
        return true;
      }
    }
    return false;
  }

  // The gains of the swaps of one student of class a with one of class b come
  // from a few streams, one for each pair of gender kinds that keeps both
  // gender ranges and does not raise the genders' potential: the gender part
  // is the same for the whole stream. Its former part is the crowding change
  // of the two moves when the formers differ, each move taken from a list
  // ordered least first, so pairs of positions come out in order from a heap
  // as in merging sorted sums; or 0 for one former on both sides.
  struct FormerMove {
    int64_t crowding;
    size_t slot;  // the former's place among the kinds: its number, "none" last
    auto operator<=>(const FormerMove&) const = default;
  };

  struct GainStream {
    int64_t genders;
    size_t first_gender;
    size_t second_gender;
    std::vector<size_t> shared_slots;  // formers on both sides, ascending
  };

  // A gain waiting in the heap: of moves out[i] and in[j] of its stream, or,
  // when `shared`, of its stream's i-th shared former.
  struct PendingGain {
    CountGain gain;
    size_t stream;
    size_t i;
    size_t j;
    bool shared;
    bool operator>(const PendingGain& o) const { return o.gain < gain; }
  };

  void start_gains(size_t a, size_t b) {
    for (size_t g = 0; g < GENDER_KINDS; ++g) {
      former_moves(a, b, g, moves_out_[g], slots_out_[g]);
      former_moves(b, a, g, moves_in_[g], slots_in_[g]);
    }
    streams_.clear();
    pending_ = {};
    for (size_t gx = 0; gx < GENDER_KINDS; ++gx) {
      for (size_t gy = 0; gy < GENDER_KINDS; ++gy) {
        const int64_t genders = gx == gy ? 0 : squares_change(gx, a, b) + squares_change(gy, b, a);
        if (genders > 0 || !keeps_gender_ranges(a, b, gx, gy)) continue;
        GainStream& stream = streams_.emplace_back(GainStream{genders, gx, gy, {}});
        if (gx != gy) {
          std::set_intersection(slots_out_[gx].begin(), slots_out_[gx].end(), slots_in_[gy].begin(),
                                slots_in_[gy].end(), std::back_inserter(stream.shared_slots));
        }
        push_gain(streams_.size() - 1, 0, 0, false);
        push_gain(streams_.size() - 1, 0, 0, true);
      }
    }
  }

  // The next gain that lowers the potentials, in order; none when they are spent.
  std::optional<CountGain> next_gain() {
    while (!pending_.empty()) {
      const PendingGain p = pending_.top();
      pending_.pop();
      if (p.shared) {
        push_gain(p.stream, p.i + 1, 0, true);
      } else {
        push_gain(p.stream, p.i, p.j + 1, false);
        if (p.j == 0) push_gain(p.stream, p.i + 1, 0, false);
      }
      // Gains that lower come first: the first that does not ends them all.
      if (!lowers(p.gain)) return std::nullopt;
      const bool one_former =
          !p.shared && former_of_kind(p.gain.first_kind) == former_of_kind(p.gain.second_kind);
      if (!one_former) return p.gain;  // one former is its stream's shared part
    }
    return std::nullopt;
  }

  void push_gain(size_t s, size_t i, size_t j, bool shared) {
    const GainStream& stream = streams_[s];
    const size_t gx = stream.first_gender, gy = stream.second_gender;
    const auto kind = [&](size_t g, size_t slot) { return g * former_kinds_ + slot; };
    if (shared) {
      if (i >= stream.shared_slots.size()) return;
      const size_t slot = stream.shared_slots[i];
      pending_.push({{stream.genders, 0, kind(gx, slot), kind(gy, slot)}, s, i, 0, true});
      return;
    }
    const std::vector<FormerMove>& out = moves_out_[gx];
    const std::vector<FormerMove>& in = moves_in_[gy];
    if (i >= out.size() || j >= in.size()) return;
    pending_.push({{stream.genders, out[i].crowding + in[j].crowding, kind(gx, out[i].slot),
                    kind(gy, in[j].slot)},
                   s,
                   i,
                   j,
                   false});
  }

  static bool lowers(const CountGain& gain) {
    return gain.genders < 0 || (gain.genders == 0 && gain.formers < 0);
  }

  // The formers (slots) of the movable students of gender kind g in class
  // `from`, and the moves to `to` of those whose move keeps the excess, least first.
  void former_moves(size_t from, size_t to, size_t g, std::vector<FormerMove>& moves,
                    std::vector<size_t>& slots) const {
    moves.clear();
    slots.clear();
    const std::vector<Bucket>& buckets = classes_[from].buckets;
    const auto begin =
        std::lower_bound(buckets.begin(), buckets.end(), g * former_kinds_, kind_before);
    const auto end = std::lower_bound(begin, buckets.end(), (g + 1) * former_kinds_, kind_before);
    for (auto bucket = begin; bucket != end; ++bucket) {
      const size_t former = former_of_kind(bucket->kind), slot = bucket->kind % former_kinds_;
      slots.push_back(slot);
      if (keeps_excess(former, to)) moves.push_back({crowding_change(former, from, to), slot});
    }
    std::sort(moves.begin(), moves.end());
  }

  // The change of the boys' or girls' sum of squares when one of them goes
  // from class `from` to class `to`.
  int64_t squares_change(size_t gender, size_t from, size_t to) const {
    if (gender >= COUNTED_GENDERS) return 0;
    return 2 * (classes_[to].gender_count[gender] - classes_[from].gender_count[gender]) + 2;
  }

  int64_t crowding(size_t former, int64_t count) const {
    const int64_t beyond = std::max<int64_t>(0, count - former_share_[former] - 1);
    return beyond * beyond;
  }

  int64_t crowding_change(size_t former, size_t from, size_t to) const {
    if (former == NO_FORMER) return 0;
    const int64_t in_from = former_count_[former_cell(from, former)];
    const int64_t in_to = former_count_[former_cell(to, former)];
    return crowding(former, in_from - 1) - crowding(former, in_from) + crowding(former, in_to + 1) -
           crowding(former, in_to);
  }

  // Whether neither the boys' nor the girls' range widens when one student of
  // gender kind `first` goes from a to b and one of `second` from b to a: a
  // count that rises stays at most the highest, one that falls at least the lowest.
  bool keeps_gender_ranges(size_t a, size_t b, size_t first, size_t second) const {
    if (first == second) return true;
    const auto keeps = [&](size_t g, size_t from, size_t to) {
      return g >= COUNTED_GENDERS || (classes_[to].gender_count[g] + 1 <= gender_max_[g] &&
                                      classes_[from].gender_count[g] - 1 >= gender_min_[g]);
    };
    return keeps(first, a, b) && keeps(second, b, a);
  }

  // Whether a count of `former` that rises in class `to` goes no further
  // beyond its share than the largest excess at the start.
  bool keeps_excess(size_t former, size_t to) const {
    return former == NO_FORMER ||
           former_count_[former_cell(to, former)] + 1 - former_share_[former] <= start_excess_;
  }

  // --- Priority 3: the spread of the class averages -------------------------

  // Swaps students of one kind between a class at the highest or the lowest
  // average and another class, the best swap first, while one narrows the
  // spread or leaves fewer classes at its ends.
  bool narrow_spread() {
    bool any = false;
    for (;;) {
      const Spread now = spread_now();
      std::optional<Pick> best;
      for (size_t end = 0; end < class_count_; ++end) {
        if (!at_an_end(end)) continue;
        for (size_t c = 0; c < class_count_; ++c) {
          if (c == end || (at_an_end(c) && c < end)) continue;
          const Extremes others = extremes_without(end, c);
          for (const Bucket& own : classes_[end].buckets) {
            const std::vector<size_t>* partners = bucket(c, own.kind);
            if (!partners) continue;
            std::optional<Pick> pick = best_pair(end, c, own.members, *partners, others);
            if (pick && (!best || pick->after < best->after)) best = pick;
          }
        }
      }
      if (!best || !(best->after < now)) return any;
      swap(best->first, best->second);
      any = true;
    }
  }

  bool at_an_end(size_t c) const {
    return classes_[c].average == highest_ || classes_[c].average == lowest_;
  }

  Spread spread_now() const {
    int64_t ties = 0;
    for (size_t c = 0; c < class_count_; ++c) {
      ties += (classes_[c].average == highest_) + (classes_[c].average == lowest_);
    }
    return {highest_ - lowest_, ties};
  }

  // --- Choosing the two students ---------------------------------------------

  // Of the movable students `firsts` of class a and `seconds` of class b, each
  // by ascending score, that may change places, the two whose swap leaves the narrowest
  // spread. For a given first student the spread, as a function of the score
  // difference, is convex and least where the two class averages meet, so
  // only the nearest allowed partner on either side of that point is tried.
  std::optional<Pick> best_pair(size_t a, size_t b, const std::vector<size_t>& firsts,
                                const std::vector<size_t>& seconds, const Extremes& others) const {
    const Integer pull = classes_[b].average - classes_[a].average;
    const Integer weights = classes_[a].weight + classes_[b].weight;
    std::optional<Pick> best;
    const auto consider = [&](size_t x, size_t y) {
      const Spread after = spread_after(a, b, x, y, others);
      if (!best || after < best->after) best = Pick{x, y, after};
    };
    for (size_t x : firsts) {
      const auto meet = std::partition_point(seconds.begin(), seconds.end(), [&](size_t y) {
        return (students_[y].score - students_[x].score) * weights < pull;
      });
      for (auto it = meet; it != seconds.end(); ++it) {
        if (may_swap(x, *it, a, b)) {
          consider(x, *it);
          break;
        }
      }
      for (auto it = meet; it != seconds.begin();) {
        if (may_swap(x, *--it, a, b)) {
          consider(x, *it);
          break;
        }
      }
    }
    return best;
  }

  // Whether x (in class a) and y (in class b) may change places: neither comes
  // into a class that holds another member of one of its separation groups.
  bool may_swap(size_t x, size_t y, size_t a, size_t b) const {
    return meets_no_partner(x, b, y) && meets_no_partner(y, a, x);
  }

  bool meets_no_partner(size_t s, size_t c, size_t leaving) const {
    const std::vector<size_t>& groups_of_leaving = students_[leaving].separation_groups;
    for (size_t g : students_[s].separation_groups) {
      const bool leaving_is_partner = std::find(groups_of_leaving.begin(), groups_of_leaving.end(),
                                                g) != groups_of_leaving.end();
      if (separation_count_[separation_cell(g, c)] - leaving_is_partner > 0) return false;
    }
    return true;
  }

  Spread spread_after(size_t a, size_t b, size_t x, size_t y, const Extremes& others) const {
    const Integer difference = students_[y].score - students_[x].score;
    const Integer first = classes_[a].average + difference * classes_[a].weight;
    const Integer second = classes_[b].average - difference * classes_[b].weight;
    Integer highest = first < second ? second : first;
    Integer lowest = first < second ? first : second;
    if (others.any) {
      if (highest < others.highest) highest = others.highest;
      if (others.lowest < lowest) lowest = others.lowest;
    }
    int64_t ties =
        (first == highest) + (second == highest) + (first == lowest) + (second == lowest);
    if (others.any) {
      ties += (others.highest == highest ? others.at_highest : 0) +
              (others.lowest == lowest ? others.at_lowest : 0);
    }
    return {highest - lowest, ties};
  }

  Extremes extremes_without(size_t a, size_t b) const {
    Extremes e;
    // The first average met in the given order among the other classes, and
    // how many of them hold it.
    const auto first_of_others = [&](auto begin, auto end, Integer& value, int64_t& count) {
      bool found = false;
      for (auto it = begin; it != end; ++it) {
        if (*it == a || *it == b) continue;
        const Integer& average = classes_[*it].average;
        if (found && average != value) break;
        if (!found) value = average;
        found = true;
        ++count;
      }
      return found;
    };
    e.any = first_of_others(ranking_.begin(), ranking_.end(), e.highest, e.at_highest);
    first_of_others(ranking_.rbegin(), ranking_.rend(), e.lowest, e.at_lowest);
    return e;
  }

  // --- Moving students -------------------------------------------------------

  void swap(size_t x, size_t y) {
    const size_t a = students_[x].class_index, b = students_[y].class_index;
    leave(x, a);
    leave(y, b);
    enter(x, b, true);
    enter(y, a, true);
    refresh_measures();
    swaps_.push_back({x, y});
  }

  // Counts student s into class c (whose size is already counted); a movable
  // student joins the bucket of its kind, kept by ascending score, then number.
  void enter(size_t s, size_t c, bool movable) {
    Student& student = students_[s];
    ClassState& in = classes_[c];
    student.class_index = c;
    add_counts(student, c, +1);
    in.score_sum += student.score;
    in.average = in.score_sum * in.weight;
    if (!movable) return;
    const size_t kind = kind_of(student);
    auto found = std::lower_bound(in.buckets.begin(), in.buckets.end(), kind, kind_before);
    if (found == in.buckets.end() || found->kind != kind)
      found = in.buckets.insert(found, {kind, {}});
    std::vector<size_t>& members = found->members;
    members.insert(std::lower_bound(members.begin(), members.end(), s,
                                    [&](size_t p, size_t q) {
                                      return students_[p].score < students_[q].score ||
                                             (students_[p].score == students_[q].score && p < q);
                                    }),
                   s);
  }

  // Counts a movable student s out of class c.
  void leave(size_t s, size_t c) {
    Student& student = students_[s];
    ClassState& in = classes_[c];
    add_counts(student, c, -1);
    in.score_sum -= student.score;
    in.average = in.score_sum * in.weight;
    auto found =
        std::lower_bound(in.buckets.begin(), in.buckets.end(), kind_of(student), kind_before);
    std::vector<size_t>& members = found->members;
    members.erase(std::find(members.begin(), members.end(), s));
    if (members.empty()) in.buckets.erase(found);
  }

  void add_counts(const Student& student, size_t c, int64_t step) {
    if (student.gender < COUNTED_GENDERS) classes_[c].gender_count[student.gender] += step;
    if (student.former != NO_FORMER) former_count_[former_cell(c, student.former)] += step;
    for (size_t g : student.separation_groups) separation_count_[separation_cell(g, c)] += step;
  }

  // The ranking by average, the ends of the spread and the gender ranges of
  // the classes as they now stand.
  void refresh_measures() {
    ranking_.resize(class_count_);
    for (size_t c = 0; c < class_count_; ++c) ranking_[c] = c;
    std::sort(ranking_.begin(), ranking_.end(), [&](size_t a, size_t b) {
      return classes_[b].average < classes_[a].average ||
             (classes_[a].average == classes_[b].average && a < b);
    });
    highest_ = classes_[ranking_.front()].average;
    lowest_ = classes_[ranking_.back()].average;
    for (size_t g = 0; g < COUNTED_GENDERS; ++g) {
      gender_min_[g] = gender_max_[g] = classes_.front().gender_count[g];
      for (const ClassState& c : classes_) {
        gender_min_[g] = std::min(gender_min_[g], c.gender_count[g]);
        gender_max_[g] = std::max(gender_max_[g], c.gender_count[g]);
      }
    }
  }

  // The most students of one former class in one class beyond its share.
  int64_t largest_excess() const {
    int64_t excess = 0;
    for (size_t c = 0; c < class_count_; ++c) {
      for (size_t f = 0; f + 1 < former_kinds_; ++f) {
        excess = std::max(excess, former_count_[former_cell(c, f)] - former_share_[f]);
      }
    }
    return excess;
  }

  const size_t class_count_;
  const size_t former_kinds_;  // the former classes and "none"
  std::vector<Student> students_;
  std::vector<ClassState> classes_;
  std::vector<int64_t> former_count_;        // by class and former class
  const std::vector<int64_t> former_share_;  // by former class: even share rounded up
  std::vector<int64_t> separation_count_;    // by separation group and class
  std::vector<size_t> ranking_;              // classes by descending average, then number
  Integer highest_ = 0;
  Integer lowest_ = 0;
  int64_t gender_min_[COUNTED_GENDERS] = {0, 0};
  int64_t gender_max_[COUNTED_GENDERS] = {0, 0};
  Integer start_spread_ = 0;
  int64_t start_excess_ = 0;
  std::vector<FormerMove> moves_out_[GENDER_KINDS], moves_in_[GENDER_KINDS];
  std::vector<size_t> slots_out_[GENDER_KINDS], slots_in_[GENDER_KINDS];
  std::vector<GainStream> streams_;
  std::priority_queue<PendingGain, std::vector<PendingGain>, std::greater<>> pending_;
  std::vector<StudentSwap> swaps_;
};

}  // namespace

std::vector<StudentSwap> find_balancing_swaps(const PlacedStudents& placed) {
  const ExactScores exact = exact_scores(placed);
  if (fits_128_bits(exact)) return SwapSearch<__int128>(placed, exact).run();
  return SwapSearch<mpz_class>(placed, exact).run();
}

}  // namespace hakgeup

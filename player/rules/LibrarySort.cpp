// The library's sort. Its outcome is that of the plain exchange sort
//     for i in 1..n: for j in i+1..n: if key(i) > key(j): exchange entries i and j
// entry for entry, equal keys included, but built from each key once and in O(n log n) for
// input in scan order, instead of n^2 key builds and comparisons.
//
// Why that outcome can be had without running the exchanges:
// - Pass i leaves a smallest remaining entry at position i, so keys end in ascending order;
//   only the order within a group of equal keys needs working out.
// - The entries with keys <= v move among themselves exactly as if the exchange sort ran on
//   them alone (a larger entry is never smaller than anything before it, so it never changes
//   which of them are exchanged). So for the group of key v, only the entries with smaller
//   keys count, and only in their order relative to the group.
// - While entries smaller than v remain, each pass removes the first of them in scan order
//   (the smaller entries keep their relative slots). When that pass starts on a member of
//   the group, the members standing before that smaller entry form one run at the front, and
//   the first of them is exchanged to the end of the run; no other member moves.
// - Hence the group's final order: walk the scan order keeping the members met so far in a
//   queue; every entry with a smaller key met after the first member moves the queue's front
//   to its back; the queue at the end is the group's order. The entries with a smaller key
//   between two members are counted with a Fenwick tree over the key ranks.
#include "player/rules/Library.h"

#include <algorithm>
#include <numeric>

namespace {

// Counts of entries seen so far per key rank, with prefix sums.
class TRankCounter {
public:
    explicit TRankCounter(int ranks) : tree_(static_cast<size_t>(ranks) + 1, 0) {}
    void Add(int rank)
    {
        for (size_t i = static_cast<size_t>(rank) + 1; i < tree_.size(); i += i & (~i + 1))
            ++tree_[i];
    }
    int CountBelow(int rank) const  // entries seen with a rank < rank
    {
        int count = 0;
        for (size_t i = static_cast<size_t>(rank); i > 0; i -= i & (~i + 1)) count += tree_[i];
        return count;
    }

private:
    std::vector<int> tree_;
};

// The members of one key group met so far: a ring buffer over the group's final slots.
struct TGroupQueue {
    int Begin = 0;     // first slot of the group in the sorted order
    int Capacity = 0;  // the group's size
    int Head = 0;      // ring offset of the queue's front
    int Count = 0;
    int LastBelow = 0;  // smaller entries met before the latest member

    // k from 0 to Capacity - 1.
    int& At(std::vector<int>& slots, int k) const
    {
        const int ring = Head + k;
        return slots[Begin + (ring < Capacity ? ring : ring - Capacity)];
    }
    void PushBack(std::vector<int>& slots, int entry) { At(slots, Count++) = entry; }
    // The front moves to the back `times` times, done the shorter way round the ring, so a
    // group costs at most the number of smaller entries met among its members.
    void Cycle(std::vector<int>& slots, int times)
    {
        if (Count < 2) return;
        times %= Count;
        if (times <= Count - times) {
            for (int t = 0; t < times; ++t) {
                const int front = At(slots, 0);
                Head = Head + 1 < Capacity ? Head + 1 : 0;
                At(slots, Count - 1) = front;
            }
        } else {
            for (int t = 0; t < Count - times; ++t) {
                const int back = At(slots, Count - 1);
                Head = Head > 0 ? Head - 1 : Capacity - 1;
                At(slots, 0) = back;
            }
        }
    }
};

// Entry numbers (from 1) in their final order.
std::vector<int> ExchangeSortOrder(const std::vector<std::string>& keys)
{
    const int n = static_cast<int>(keys.size());
    // std::string compares as memcmp does: unsigned bytes, a prefix first.
    std::vector<int> byKey(static_cast<size_t>(n));
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&](int a, int b) { return keys[a] < keys[b]; });

    std::vector<int> rank(static_cast<size_t>(n));
    std::vector<TGroupQueue> groups;
    for (int k = 0; k < n; ++k) {
        if (k == 0 || keys[byKey[k]] != keys[byKey[k - 1]]) groups.push_back({.Begin = k});
        ++groups.back().Capacity;
        rank[byKey[k]] = static_cast<int>(groups.size()) - 1;
    }

    std::vector<int> slots(static_cast<size_t>(n));
    TRankCounter seen(static_cast<int>(groups.size()));
    for (int entry = 0; entry < n; ++entry) {
        TGroupQueue& group = groups[rank[entry]];
        const int below = seen.CountBelow(rank[entry]);
        group.Cycle(slots, below - group.LastBelow);
        group.PushBack(slots, entry);
        group.LastBelow = below;
        seen.Add(rank[entry]);
    }

    std::vector<int> order;
    order.reserve(static_cast<size_t>(n));
    for (TGroupQueue& group : groups) {
        // Every smaller entry lies before the group's first slot in the sorted order.
        group.Cycle(slots, group.Begin - group.LastBelow);
        for (int k = 0; k < group.Count; ++k) order.push_back(group.At(slots, k) + 1);
    }
    return order;
}

// Moves entry order[k - 1] to position k for k from 1, all six texts at once, in place along
// the permutation's cycles.
void PutInOrder(TLibrary& library, const std::vector<int>& order)
{
    std::vector<std::string>* lists[] = {&library.Artists, &library.Titles, &library.Albums,
                                         &library.Tracks,  &library.Files,  &library.HasLyrics};
    std::vector<bool> placed(order.size() + 1, false);
    for (int start = 1; start <= static_cast<int>(order.size()); ++start) {
        if (placed[start]) continue;
        std::string held[std::size(lists)];
        for (size_t l = 0; l < std::size(lists); ++l) held[l] = std::move((*lists[l])[start]);
        int to = start;
        for (;;) {
            placed[to] = true;
            const int from = order[to - 1];
            if (from == start) break;
            for (auto* list : lists) (*list)[to] = std::move((*list)[from]);
            to = from;
        }
        for (size_t l = 0; l < std::size(lists); ++l) (*lists[l])[to] = std::move(held[l]);
    }
}

}  // namespace

void SortLibrary(TLibrary& library)
{
    if (library.SongCount < 2) return;
    std::vector<std::string> keys;
    keys.reserve(static_cast<size_t>(library.SongCount));
    for (int n = 1; n <= library.SongCount; ++n) keys.push_back(LibrarySortKey(library, n));
    PutInOrder(library, ExchangeSortOrder(keys));
}

/*
 * Runs delayed and repeating callbacks on two clocks. Calls live in a pool of reusable records; a
 * heap per clock orders them by due time, and a hash table links each owner to a chain of its
 * records. Cancelling frees the record but leaves its heap entry, which is later recognised by an
 * outdated generation. BeginFrame must set the frame number and times before FireDue runs the game
 * clock's calls and then the real clock's.
 */
#include "platform/Scheduler.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>

namespace {
thread_local Scheduler* sharedScheduler = nullptr;
// Calls without an owner are kept under this key (the table uses null for
// "empty").
const char kNoOwner = 0;

// std::push_heap builds a max-heap; this ordering puts the earliest due
// (then the earliest scheduled) on top.
struct LaterFirst {
  template <typename Entry>
  bool operator()(const Entry& a, const Entry& b) const {
    // With equal due times the lower sequence number wins, so such calls run in the order they
    // were pushed.
    return a.due > b.due || (a.due == b.due && a.seq > b.seq);
  }
};

// Negative, NaN and infinite values all become 0, so an infinite delay means as soon as possible,
// not never.
float SafeSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }
}  // namespace

Scheduler* Scheduler::Shared() { return sharedScheduler; }
void Scheduler::SetShared(Scheduler* scheduler) { sharedScheduler = scheduler; }

Scheduler::Scheduler() {
  calls_.reserve(256);
  heaps_[0].reserve(256);
  heaps_[1].reserve(64);
  heldBack_.reserve(64);
}

Scheduler::~Scheduler() {
  // Clears the pointer only if it still names this scheduler; another may have been set since.
  if (sharedScheduler == this) sharedScheduler = nullptr;
}

const void* Scheduler::Key(const void* owner) { return owner ? owner : &kNoOwner; }

void Scheduler::Schedule(const void* owner, std::string_view name, float delay, Callback fn, Clock clock) {
  Add(owner, name, delay, 0, false, std::move(fn), clock);
}

void Scheduler::ScheduleRepeating(const void* owner, std::string_view name, float delay, float interval,
                                  Callback fn, Clock clock) {
  Add(owner, name, delay, interval, true, std::move(fn), clock);
}

void Scheduler::Add(const void* owner, std::string_view name, float delay, float interval, bool repeating,
                    Callback fn, Clock clock) {
  if (!fn) {
    Log::Debug("scheduler: call '{}' has no function, ignored", name);
    return;
  }
  // May grow calls_, so the reference is taken afterwards.
  int32_t slot = AllocateSlot();
  Call& call = calls_[slot];
  call.owner = Key(owner);
  call.name.assign(name.data(), name.size());  // reuses the record's capacity
  call.fn = std::move(fn);
  // Counted from the time given to BeginFrame: at 10.0 a delay of 0.5 is due at 10.5.
  call.due = Now(clock) + SafeSeconds(delay);
  call.interval = SafeSeconds(interval);
  call.repeating = repeating;
  call.clock = clock;
  call.frame = frame_;
  call.live = true;
  ++liveCount_;
  // Linking reads the owner, and Push reads the due time, clock and generation, so both come after
  // the fields are filled.
  LinkToOwner(slot);
  Push(slot);
}

// Takes the most recently freed record first and grows the pool only when none is free.
int32_t Scheduler::AllocateSlot() {
  if (freeHead_ >= 0) {
    int32_t slot = freeHead_;
    freeHead_ = calls_[slot].nextFree;
    calls_[slot].nextFree = -1;
    return slot;
  }
  calls_.emplace_back();
  return static_cast<int32_t>(calls_.size() - 1);
}

void Scheduler::Free(int32_t slot) {
  Call& call = calls_[slot];
  // Must come before the owner is cleared, since unlinking may look it up in the table.
  UnlinkFromOwner(slot);
  call.live = false;
  call.fn = nullptr;
  call.owner = nullptr;
  // Invalidates heap entries still pointing here: one made with generation 3 no longer matches
  // once the record is at 4, even after reuse.
  ++call.generation;
  call.nextFree = freeHead_;
  freeHead_ = slot;
  --liveCount_;
}

void Scheduler::LinkToOwner(int32_t slot) {
  Call& call = calls_[slot];
  // A new owner starts with head -1. The reference stays good here because nothing touches the
  // table before head is written.
  int32_t& head = owners_.Insert(call.owner);
  call.prevOfOwner = -1;
  call.nextOfOwner = head;
  if (head >= 0) calls_[head].prevOfOwner = slot;
  head = slot;
}

void Scheduler::UnlinkFromOwner(int32_t slot) {
  Call& call = calls_[slot];
  // A record without a predecessor is the head of its chain, so the table entry has to change
  // instead.
  if (call.prevOfOwner >= 0) {
    calls_[call.prevOfOwner].nextOfOwner = call.nextOfOwner;
  } else if (int32_t* head = owners_.Find(call.owner)) {
    *head = call.nextOfOwner;
    // Owners without calls leave the table, which is why IsPending(owner) needs no more than a
    // lookup.
    if (*head < 0) owners_.Erase(call.owner);
  }
  if (call.nextOfOwner >= 0) calls_[call.nextOfOwner].prevOfOwner = call.prevOfOwner;
  call.prevOfOwner = call.nextOfOwner = -1;
}

void Scheduler::Push(int32_t slot) {
  const Call& call = calls_[slot];
  auto& heap = heaps_[static_cast<int>(call.clock)];
  // A repeating call gets a fresh sequence number each time, placing it behind calls already
  // waiting for the same moment.
  heap.push_back({call.due, seq_++, static_cast<uint32_t>(slot), call.generation});
  std::push_heap(heap.begin(), heap.end(), LaterFirst{});
}

int Scheduler::Cancel(const void* owner, std::string_view name) {
  int32_t* head = owners_.Find(Key(owner));
  if (!head) return 0;
  int cancelled = 0;
  for (int32_t slot = *head; slot >= 0;) {
    // Read first, because Free resets the links.
    int32_t next = calls_[slot].nextOfOwner;
    if (calls_[slot].name == name) {
      Free(slot);
      ++cancelled;
    }
    slot = next;
  }
  return cancelled;
}

int Scheduler::CancelAll(const void* owner) {
  int cancelled = 0;
  // Looked up again each round: Free moves the head and, with the last record, erases the entry
  // and so ends the loop.
  while (int32_t* head = owners_.Find(Key(owner))) {
    Free(*head);
    ++cancelled;
  }
  return cancelled;
}

// The records stay in the pool with their generations, so entries held back by a running FireClock
// are still recognised as stale.
void Scheduler::Clear() {
  for (int32_t slot = 0; slot < static_cast<int32_t>(calls_.size()); ++slot) {
    if (calls_[slot].live) Free(slot);
  }
  heaps_[0].clear();
  heaps_[1].clear();
  owners_.Clear();
}

// A one-off call no longer counts as pending inside its own callback, while a repeating one does.
bool Scheduler::IsPending(const void* owner, std::string_view name) const {
  const int32_t* head = owners_.Find(Key(owner));
  if (!head) return false;
  for (int32_t slot = *head; slot >= 0; slot = calls_[slot].nextOfOwner) {
    if (calls_[slot].name == name) return true;
  }
  return false;
}

bool Scheduler::IsPending(const void* owner) const { return owners_.Find(Key(owner)) != nullptr; }

// Gives the shortest wait among calls of that name, 0 for one overdue and -1 for none.
double Scheduler::TimeUntil(const void* owner, std::string_view name) const {
  const int32_t* head = owners_.Find(Key(owner));
  double best = -1;
  if (!head) return best;
  for (int32_t slot = *head; slot >= 0; slot = calls_[slot].nextOfOwner) {
    const Call& call = calls_[slot];
    if (call.name != name) continue;
    double left = std::max(0.0, call.due - Now(call.clock));
    if (best < 0 || left < best) best = left;
  }
  return best;
}

void Scheduler::BeginFrame(uint64_t frame, double gameNow, double realNow) {
  frame_ = frame;
  now_[0] = gameNow;
  now_[1] = realNow;
}

void Scheduler::FireDue() {
  FireClock(Clock::Game);
  FireClock(Clock::Real);
}

void Scheduler::FireClock(Clock clock) {
  auto& heap = heaps_[static_cast<int>(clock)];
  const double now = Now(clock);
  heldBack_.clear();
  while (!heap.empty() && heap.front().due <= now) {
    std::pop_heap(heap.begin(), heap.end(), LaterFirst{});
    HeapEntry entry = heap.back();
    heap.pop_back();
    Call& call = calls_[entry.slot];
    if (!call.live || call.generation != entry.generation) continue;  // cancelled
    // Held-back entries stay out of the heap until the loop ends; put back at once, they would
    // surface again and the loop would not finish.
    if (call.frame >= frame_) {
      // Scheduled during this frame: it waits for the next one.
      heldBack_.push_back(entry);
      continue;
    }
    // The function is moved out while it runs, so a callback that cancels
    // its own call (or reuses the record) cannot destroy it mid-call.
    Callback fn = std::move(call.fn);
    const int32_t slot = static_cast<int32_t>(entry.slot);
    const uint32_t generation = call.generation;
    // Freed before it runs, so the callback can schedule the same name again, even into this
    // record.
    if (!call.repeating) Free(slot);
    fn();
    // calls_ may have grown during the callback: look the record up again.
    Call& after = calls_[slot];
    // The generation check covers a callback that cancelled its own call and had the record reused
    // by a new one; the old function is then dropped.
    if (after.live && after.generation == generation && after.repeating) {
      after.fn = std::move(fn);
      // Stepping from the old due time avoids drift: due at 5 with interval 1, a call run at 5.3
      // is next due at 6. After a stall it catches up one run per frame. Interval 0 means once per
      // frame.
      after.due = after.interval > 0 ? after.due + after.interval : now;
      // Without this stamp an interval of 0 would fire endlessly within this loop.
      after.frame = frame_;
      Push(slot);
    }
  }
  for (const HeapEntry& entry : heldBack_) {
    heap.push_back(entry);
    std::push_heap(heap.begin(), heap.end(), LaterFirst{});
  }
  heldBack_.clear();
  CompactIfStale(heap);
}

// The live count covers both clocks. With 40 live calls, a heap of 100 entries is cleaned and one
// of 80 is not.
void Scheduler::CompactIfStale(std::vector<HeapEntry>& heap) {
  // Cancelled calls leave their heap entries behind; drop them once they
  // outnumber the live ones so the heap stays proportional to what is pending.
  if (heap.size() < 64 || heap.size() <= 2 * static_cast<size_t>(liveCount_)) return;
  heap.erase(std::remove_if(heap.begin(), heap.end(),
                            [this](const HeapEntry& e) {
                              const Call& call = calls_[e.slot];
                              return !call.live || call.generation != e.generation;
                            }),
             heap.end());
  // Removing entries breaks the heap order, so it is rebuilt.
  std::make_heap(heap.begin(), heap.end(), LaterFirst{});
}

// --- owner table -----------------------------------------------------------

size_t Scheduler::OwnerTable::IndexOf(const void* owner) const {
  auto bits = reinterpret_cast<uintptr_t>(owner);
  // The shift drops low bits that alignment usually leaves zero; the multiplication spreads the
  // rest upwards, so the index is taken from the high half.
  uint64_t hash = (static_cast<uint64_t>(bits) >> 3) * 0x9E3779B97F4A7C15ULL;
  // The mask works only because the size is a power of two: 64, then doubled.
  return static_cast<size_t>(hash >> 32) & (entries.size() - 1);
}

// Linear probing that stops at the first empty entry. Insert keeps at least a quarter of the table
// free, so the loop ends. A null owner would match an empty entry, hence Key.
int32_t* Scheduler::OwnerTable::Find(const void* owner) {
  if (entries.empty()) return nullptr;
  for (size_t i = IndexOf(owner);; i = (i + 1) & (entries.size() - 1)) {
    if (entries[i].owner == owner) return &entries[i].head;
    if (!entries[i].owner) return nullptr;
  }
}

const int32_t* Scheduler::OwnerTable::Find(const void* owner) const {
  return const_cast<OwnerTable*>(this)->Find(owner);
}

// The returned reference lasts only until the table next grows or shifts entries.
int32_t& Scheduler::OwnerTable::Insert(const void* owner) {
  if (int32_t* found = Find(owner)) return *found;
  // Grows above three quarters full: 64 entries take 48 owners, and the 49th doubles the table.
  // The index is computed afterwards because it depends on the size.
  if (entries.empty() || (count + 1) * 4 > static_cast<int>(entries.size()) * 3) Grow();
  size_t i = IndexOf(owner);
  while (entries[i].owner) i = (i + 1) & (entries.size() - 1);
  entries[i] = {owner, -1};
  ++count;
  return entries[i].head;
}

void Scheduler::OwnerTable::Erase(const void* owner) {
  if (entries.empty()) return;
  const size_t mask = entries.size() - 1;
  size_t i = IndexOf(owner);
  while (entries[i].owner != owner) {
    if (!entries[i].owner) return;
    i = (i + 1) & mask;
  }
  // Backward shift: pull later entries of the probe run into the hole so
  // lookups never stop early.
  size_t hole = i;
  for (size_t j = (hole + 1) & mask; entries[j].owner; j = (j + 1) & mask) {
    size_t home = IndexOf(entries[j].owner);
    // An entry may move only if its home is not between the hole (exclusive) and j (inclusive),
    // going round the end. With the hole at 5 and j at 7, home 5 moves but home 6 stays, as a
    // lookup starting at 6 would miss it.
    bool movable = (hole <= j) ? (home <= hole || home > j) : (home <= hole && home > j);
    if (movable) {
      entries[hole] = entries[j];
      hole = j;
    }
  }
  entries[hole] = {};
  --count;
}

// Keeps the capacity for reuse.
void Scheduler::OwnerTable::Clear() {
  std::fill(entries.begin(), entries.end(), Entry{});
  count = 0;
}

void Scheduler::OwnerTable::Grow() {
  std::vector<Entry> old = std::move(entries);
  entries.assign(old.empty() ? 64 : old.size() * 2, Entry{});
  count = 0;
  // Each owner is placed afresh, because the larger mask changes its home.
  for (const Entry& entry : old) {
    if (!entry.owner) continue;
    size_t i = IndexOf(entry.owner);
    while (entries[i].owner) i = (i + 1) & (entries.size() - 1);
    entries[i] = entry;
    ++count;
  }
}

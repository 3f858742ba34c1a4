#pragma once
// The one timer mechanism of the game: delayed and repeating calls, each
// identified by (owner, name), fired between frames by the loop.
//
//   Schedule(owner, name, delay, fn [, clock])        fn once, delay seconds from now
//   ScheduleRepeating(owner, name, delay, interval, fn [, clock])
//                                                     first after delay, then every interval
//   Cancel(owner, name)   cancels every pending call of that name; returns how many
//   CancelAll(owner)      cancels every pending call of the owner
//   IsPending(owner, name) / IsPending(owner) / PendingCount()
//
// Rules the game relies on:
// - Clock::Game calls run on scaled time: a time scale of 0 freezes them.
//   Clock::Real calls run on unscaled time (save debounce, tooltips, holds).
// - Calls fire in order of due time; calls due at the same time fire in the
//   order they were scheduled.
// - A call scheduled during a frame (in an update, an input handler or
//   another call's callback) fires no earlier than the next frame, even with
//   a delay of 0. A repeating call fires at most once per frame.
// - The same name may be pending several times for one owner (each Schedule
//   adds a call); Cancel removes all of them.
// - A callback may schedule, cancel (itself included) and destroy owners.
// - Owners that are node components are cancelled automatically when their
//   node is destroyed (Behaviour's destructor calls CancelAll on the shared
//   scheduler); other owners cancel their own calls before they go away.
//
// Cost: scheduling and cancelling are O(log n) / O(calls of that owner),
// a frame costs O(due calls * log n) whatever the number pending; call
// records, their names and the heap are reused, so nothing is allocated per
// frame once the pools are warm (a callback larger than std::function's
// small buffer, two pointers, allocates when scheduled).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class Clock : uint8_t { Game = 0, Real = 1 };

class Scheduler {
 public:
  using Callback = std::function<void()>;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The game's scheduler (set and cleared by the Engine that owns it).
  static Scheduler* Shared();
  static void SetShared(Scheduler* scheduler);

  void Schedule(const void* owner, std::string_view name, float delay, Callback fn, Clock clock = Clock::Game);
  void ScheduleRepeating(const void* owner, std::string_view name, float delay, float interval, Callback fn,
                         Clock clock = Clock::Game);
  int Cancel(const void* owner, std::string_view name);
  int CancelAll(const void* owner);
  void Clear();

  bool IsPending(const void* owner, std::string_view name) const;
  bool IsPending(const void* owner) const;
  int PendingCount() const { return liveCount_; }

  // Seconds until the earliest pending call of (owner, name) is due, or -1.
  double TimeUntil(const void* owner, std::string_view name) const;

  // The loop: BeginFrame sets the frame number and both clocks' current
  // times (calls scheduled from now on are relative to them); FireDue runs
  // every call that is due and was scheduled before this frame.
  void BeginFrame(uint64_t frame, double gameNow, double realNow);
  void FireDue();

  double Now(Clock clock) const { return now_[static_cast<int>(clock)]; }
  uint64_t Frame() const { return frame_; }

 private:
  struct Call {
    const void* owner = nullptr;
    std::string name;
    Callback fn;
    double due = 0;
    float interval = 0;
    bool repeating = false;
    bool live = false;
    Clock clock = Clock::Game;
    uint64_t frame = 0;       // the frame it was (re)scheduled in
    uint32_t generation = 0;  // bumped when the record is freed
    int32_t prevOfOwner = -1, nextOfOwner = -1;
    int32_t nextFree = -1;
  };
  struct HeapEntry {
    double due;
    uint64_t seq;
    uint32_t slot;
    uint32_t generation;
  };
  // Owner -> first call of its intrusive list. Open addressing with linear
  // probing and backward-shift removal: no allocation except growth.
  struct OwnerTable {
    struct Entry {
      const void* owner = nullptr;
      int32_t head = -1;
    };
    std::vector<Entry> entries;
    int count = 0;

    int32_t* Find(const void* owner);
    const int32_t* Find(const void* owner) const;
    int32_t& Insert(const void* owner);
    void Erase(const void* owner);
    void Clear();

   private:
    size_t IndexOf(const void* owner) const;
    void Grow();
  };

  void Add(const void* owner, std::string_view name, float delay, float interval, bool repeating, Callback fn,
           Clock clock);
  int32_t AllocateSlot();
  void Free(int32_t slot);
  void LinkToOwner(int32_t slot);
  void UnlinkFromOwner(int32_t slot);
  void Push(int32_t slot);
  void FireClock(Clock clock);
  void CompactIfStale(std::vector<HeapEntry>& heap);
  static const void* Key(const void* owner);

  std::vector<Call> calls_;
  int32_t freeHead_ = -1;
  int liveCount_ = 0;
  std::vector<HeapEntry> heaps_[2];
  std::vector<HeapEntry> heldBack_;
  OwnerTable owners_;
  uint64_t seq_ = 0;
  uint64_t frame_ = 0;
  double now_[2] = {0, 0};
};

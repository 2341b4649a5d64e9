/*
 * Keeps one record per routine, with its frame, owner, current wait and links to parent and child,
 * and offers the calls that start, stop and resume routines. resumeDue() and resumeEndOfFrame()
 * share the records but serve different waits, so both must be called for every kind of wait to
 * end.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Time;

enum class RoutineWait { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Child };

struct RoutineRecord {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Ref<Component> owner;
    // Only compared by address, never dereferenced, so it may outlast the owner.
    Component* ownerRaw = nullptr;
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait = RoutineWait::None;
    double due = 0;
    std::uint64_t frameSet = 0;
    std::function<bool()> until;
    std::uint64_t parent = 0;
    // Id of the awaited child, or 0 for none; parent uses 0 the same way.
    std::uint64_t child = 0;
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

// Runs the timed routines of every component.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAllFor(const Component& owner);
    // Resumes every routine whose wait is over (all but end-of-frame waits).
    void resumeDue();
    void resumeEndOfFrame();
    std::size_t count() const;
    bool isRunning(RoutineHandle handle) const;

    // Used by the awaiters.
    void setWait(RoutineRecord& record, RoutineWait wait, double due);
    bool startChild(RoutineRecord& parent, Routine::Handle child);

private:
    RoutineRecord* find(std::uint64_t id) const;
    RoutineRecord& add(Routine::Handle handle, Component& owner, std::uint64_t parent);
    void resume(RoutineRecord& record);
    void stopRecord(RoutineRecord& record);
    bool ready(const RoutineRecord& record) const;
    void sweep();

    const Time& time_;
    // Starts at 1 because 0 stands for no routine.
    std::uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<RoutineRecord>> records_;
};

}  // namespace engine

/*
 * Drives routines from their first step to the destruction of their frames. start() and
 * startChild() register a frame and run it at once up to its first wait or its end; resumeDue()
 * and resumeEndOfFrame() later continue those whose wait is over, and a finishing child continues
 * its waiting parent. Routine code can start or stop routines while a loop here is under way, so
 * ids are held across a resume and records looked up again. Stopping first marks records, and
 * sweep() then destroys the frames.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/util/Log.h"
#include "engine/core/Time.h"

namespace engine {

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
    record->scheduler->setWait(*record, RoutineWait::GameTime, w.seconds);
    return {*this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
    record->scheduler->setWait(*record, RoutineWait::RealTime, w.seconds);
    return {*this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    record->scheduler->setWait(*record, RoutineWait::NextFrame, 0);
    return {*this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    record->scheduler->setWait(*record, RoutineWait::EndOfFrame, 0);
    return {*this};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    record->until = std::move(w.condition);
    record->scheduler->setWait(*record, RoutineWait::Until, 0);
    return {*this};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    return {*this, child.release()};
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    // Suspend only if the child is still running after its first steps.
    return promise.record->scheduler->startChild(*promise.record, child);
}

RoutineScheduler::~RoutineScheduler() {
    // Coroutine handles do not free their frames on their own.
    for (auto& r : records_)
        if (r->handle) r->handle.destroy();
}

RoutineRecord& RoutineScheduler::add(Routine::Handle handle, Component& owner,
                                     std::uint64_t parent) {
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = nextId_++;
    rec->handle = handle;
    rec->owner = &owner;
    rec->ownerRaw = &owner;
    rec->scheduler = this;
    rec->parent = parent;
    rec->frameSet = time_.frameCount();
    // Records sit behind unique_ptr, so this pointer stays valid when the vector grows.
    handle.promise().record = rec.get();
    records_.push_back(std::move(rec));
    return *records_.back();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    RoutineRecord& rec = add(h, owner, 0);
    std::uint64_t id = rec.id;
    resume(rec);
    RoutineRecord* after = find(id);
    // A routine that ended or was stopped during its first steps yields an empty handle.
    return (after && !after->finished && !after->stopped) ? RoutineHandle{id} : RoutineHandle{};
}

bool RoutineScheduler::startChild(RoutineRecord& parent, Routine::Handle child) {
    Component* owner = parent.owner.get();
    if (!owner) {
        // The awaiter has already released the child, so nothing else would free its frame.
        child.destroy();
        return false;
    }
    std::uint64_t parentId = parent.id;
    RoutineRecord& rec = add(child, *owner, parentId);
    std::uint64_t childId = rec.id;
    resume(rec);
    RoutineRecord* c = find(childId);
    RoutineRecord* p = find(parentId);
    if (!c || c->finished || c->stopped) return false;
    // The link is made only after the child's first run. A child that ends in that run finds the
    // parent's wait still None, so resume() leaves the running parent alone and the false returned
    // above lets it carry on.
    if (p) {
        p->wait = RoutineWait::Child;
        p->child = childId;
    }
    return true;
}

void RoutineScheduler::setWait(RoutineRecord& record, RoutineWait wait, double seconds) {
    record.wait = wait;
    record.frameSet = time_.frameCount();
    // For example, 0.5 seconds set at game time 2.0 gives a due time of 2.5.
    if (wait == RoutineWait::GameTime) record.due = time_.time() + seconds;
    if (wait == RoutineWait::RealTime) record.due = time_.realTime() + seconds;
}

RoutineRecord* RoutineScheduler::find(std::uint64_t id) const {
    for (auto& r : records_)
        if (r->id == id) return r.get();
    return nullptr;
}

void RoutineScheduler::resume(RoutineRecord& record) {
    if (!record.handle || record.handle.done()) return;
    std::uint64_t id = record.id;
    record.running = true;
    record.wait = RoutineWait::None;
    record.handle.resume();
    // The vector may have grown during the resume; look the record up again.
    RoutineRecord* r = find(id);
    if (!r) return;
    r->running = false;
    if (r->handle.done()) r->finished = true;
    if (r->finished && r->parent) {
        RoutineRecord* p = find(r->parent);
        if (p && p->handle && !p->stopped && !p->finished && p->wait == RoutineWait::Child &&
            p->child == id) {
            // Cleared before the resume, because the parent may await another child right away and
            // set this field again.
            p->child = 0;
            resume(*p);
        }
    }
}

bool RoutineScheduler::ready(const RoutineRecord& r) const {
    if (r.running || r.finished || r.stopped) return false;
    // The waits tested here never end in the frame that set them, so a WaitSeconds of 0 lasts
    // until the next frame. This also keeps a parent resumed by its child from running twice in
    // one pass.
    const bool laterFrame = time_.frameCount() > r.frameSet;
    switch (r.wait) {
        case RoutineWait::GameTime:
            // The small tolerance absorbs rounding in the summed clock.
            return laterFrame && time_.time() >= r.due - 1e-9;
        case RoutineWait::RealTime:
            return laterFrame && time_.realTime() >= r.due - 1e-9;
        case RoutineWait::NextFrame:
            return laterFrame;
        case RoutineWait::Until:
            return laterFrame && (!r.until || r.until());
        default:
            return false;
    }
}

void RoutineScheduler::resumeDue() {
    std::vector<std::uint64_t> ids;
    ids.reserve(records_.size());
    // Ids are copied first, since resumed code may add records and invalidate iterators into the
    // vector.
    for (auto& r : records_) ids.push_back(r->id);
    for (std::uint64_t id : ids) {
        RoutineRecord* r = find(id);
        if (r && r->owner && ready(*r)) resume(*r);
    }
    sweep();
}

void RoutineScheduler::resumeEndOfFrame() {
    std::vector<std::uint64_t> ids;
    for (auto& r : records_)
        if (r->wait == RoutineWait::EndOfFrame && !r->running) ids.push_back(r->id);
    for (std::uint64_t id : ids) {
        RoutineRecord* r = find(id);
        // Checked again, since a routine resumed earlier in this loop may have stopped this one. A
        // routine that waits for the end of frame anew is not listed twice, so it runs at the next
        // call.
        if (r && r->owner && !r->stopped && !r->finished && r->wait == RoutineWait::EndOfFrame)
            resume(*r);
    }
    sweep();
}

void RoutineScheduler::stopRecord(RoutineRecord& record) {
    if (record.stopped) return;
    record.stopped = true;
    // Stopping a parent takes its whole chain of awaited children with it.
    if (record.child)
        if (RoutineRecord* c = find(record.child)) stopRecord(*c);
}

void RoutineScheduler::stop(RoutineHandle handle) {
    // Id 0 matches no record, so an empty handle stops nothing.
    if (RoutineRecord* r = find(handle.id)) stopRecord(*r);
    sweep();
}

void RoutineScheduler::stopAllFor(const Component& owner) {
    // Compares the raw address, because the Ref may already read empty while the owner is being
    // destroyed.
    for (auto& r : records_)
        if (r->ownerRaw == &owner) stopRecord(*r);
    sweep();
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    RoutineRecord* r = find(handle.id);
    return r && !r->finished && !r->stopped;
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(
        records_.begin(), records_.end(), [](auto& r) { return !r->finished && !r->stopped; }));
}

void RoutineScheduler::sweep() {
    // A frame that is executing right now is destroyed later, once it has suspended.
    auto removable = [](const std::unique_ptr<RoutineRecord>& r) {
        if (r->running) return false;
        return r->finished || r->stopped || !r->owner;
    };
    bool anyRunning =
        std::any_of(records_.begin(), records_.end(), [](auto& r) { return r->running; });
    if (anyRunning) {
        // Only drop records that no active resume chain can still look up.
        for (auto& r : records_)
            if (removable(r) && r->handle) {
                r->handle.destroy();
                // An empty handle marks the record for erasure by a later sweep, and the finished
                // flag keeps count() and isRunning() from reporting it.
                r->handle = {};
                r->finished = true;
            }
        return;
    }
    for (auto& r : records_)
        if (removable(r) && r->handle) {
            r->handle.destroy();
            r->handle = {};
        }
    records_.erase(
        std::remove_if(records_.begin(), records_.end(), [](auto& r) { return !r->handle; }),
        records_.end());
}

}  // namespace engine

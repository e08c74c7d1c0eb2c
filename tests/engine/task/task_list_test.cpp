// The task list and the listener list: order, passes, the sweep, hooking and consumption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/task/listener_list.h"
#include "engine/task/task_manager.h"

namespace {

using engine::CTask;
using engine::CTaskManager;

// A task that writes its name and the pass into a shared trace.
class TraceTask : public CTask {
public:
    // Registers one method for each pass number. The trace is kept by reference, so it must
    // outlive the task.
    TraceTask(std::string name, std::vector<std::string>& trace) : CTask(name), m_trace(trace) {
        SetCallback(0, &TraceTask::Pass0);
        SetCallback(1, &TraceTask::Pass1);
    }
    void Pass0() {
        m_trace.push_back(GetTaskName() + ":0");
        // Killed after the entry is written, so the trace still shows the pass in which the task
        // finished.
        if (finish_in_pass0) SetKill(true);
    }
    void Pass1() { m_trace.push_back(GetTaskName() + ":1"); }
    bool finish_in_pass0 = false;

private:
    std::vector<std::string>& m_trace;
};

// Follows the links from the head and includes both sentinels, so a test also sees that the ends
// of the list are intact.
std::vector<std::string> Walk(const CTaskManager& tasks) {
    std::vector<std::string> names;
    for (const CTask* t = tasks.GetHead(); t; t = t->GetNext()) names.push_back(t->GetTaskName());
    return names;
}

TEST(TaskList, NewestOfEqualPrioritiesRunsFirstInBothPasses) {
    std::vector<std::string> trace;
    CTaskManager tasks;
    TraceTask a("A", trace), b("B", trace), c("C", trace);
    EXPECT_EQ(tasks.AddTask(&a, 0x80000000u), 0);
    EXPECT_EQ(tasks.AddTask(&b, 0x80000000u), 0);
    EXPECT_EQ(tasks.AddTask(&c, 0x10u), 0);
    // The lower number comes first, so C with 0x10 leads. A and B share a priority, and B, added
    // later, goes in front of A.
    EXPECT_EQ(Walk(tasks), (std::vector<std::string>{"HeadTask", "C", "B", "A", "TailTask"}));
    tasks.RunPass(0);
    tasks.RunPass(1);
    // Pass 0 runs through the whole list before pass 1 starts, both in list order.
    EXPECT_EQ(trace, (std::vector<std::string>{"C:0", "B:0", "A:0", "C:1", "B:1", "A:1"}));
}

TEST(TaskList, PriorityZeroGoesRightAfterTheHead) {
    std::vector<std::string> trace;
    CTaskManager tasks;
    TraceTask a("A", trace), z("Z", trace);
    tasks.AddTask(&a, 0);
    // Even the lowest priority cannot go ahead of the head sentinel: Z lands between it and the
    // older A.
    tasks.AddTask(&z, 0);
    EXPECT_EQ(Walk(tasks), (std::vector<std::string>{"HeadTask", "Z", "A", "TailTask"}));
}

TEST(TaskList, ReservedPriorityAndDoubleStartAreRefused) {
    std::vector<std::string> trace;
    CTaskManager tasks;
    TraceTask a("A", trace);
    // The highest value is reserved; the task is refused with 1 and stays out of the list.
    EXPECT_EQ(tasks.AddTask(&a, 0xFFFFFFFFu), 1);
    EXPECT_FALSE(tasks.IsLinked(&a));
    EXPECT_EQ(tasks.AddTask(&a, 5), 0);
    // A task already in the list is refused with 2 and keeps its old priority of 5 rather than
    // being moved.
    EXPECT_EQ(tasks.AddTask(&a, 7), 2);
    EXPECT_EQ(a.GetPriority(), 5u);
}

TEST(TaskList, TaskKilledInPassZeroSkipsPassOneAndIsSwept) {
    std::vector<std::string> trace;
    CTaskManager tasks;
    TraceTask a("A", trace), b("B", trace);
    tasks.AddTask(&a, 1);
    tasks.AddTask(&b, 2);
    // A runs before B, so this also shows that a kill in the middle of a pass does not cut off the
    // tasks behind it.
    a.finish_in_pass0 = true;
    tasks.RunPass(0);
    // The sweep has taken A out by the time RunPass returns, which is why pass 1 finds B alone.
    EXPECT_FALSE(tasks.IsLinked(&a));
    EXPECT_FALSE(a.IsKilled());  // the sweep clears the flag
    tasks.RunPass(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"A:0", "B:0", "B:1"}));
}

TEST(TaskList, UnlinkAndRemoveAllKeepTheSentinels) {
    std::vector<std::string> trace;
    CTaskManager tasks;
    TraceTask a("A", trace), b("B", trace);
    EXPECT_EQ(tasks.Unlink(&a), 2);  // never linked
    tasks.AddTask(&a, 1);
    tasks.AddTask(&b, 2);
    // The sentinels cannot be unlinked: the answer is 1, where a task that is not linked gives 2.
    EXPECT_EQ(tasks.Unlink(tasks.GetHead()), 1);
    EXPECT_EQ(tasks.Unlink(&a), 0);
    EXPECT_EQ(tasks.Unlink(&a), 2);  // its stale links must not relink its old neighbours
    EXPECT_EQ(Walk(tasks), (std::vector<std::string>{"HeadTask", "B", "TailTask"}));
    // RemoveAll must clear a pending kill as well, or the task would carry the flag into its next
    // start.
    b.SetKill(true);
    tasks.RemoveAll();
    EXPECT_FALSE(b.IsKilled());
    EXPECT_EQ(Walk(tasks), (std::vector<std::string>{"HeadTask", "TailTask"}));
}

// The pass follows the links as they stand while it runs. From priority 10, a task added at 20 is
// still ahead and gets its turn, while one added at 5 is already behind the walk and would have to
// wait for the next pass.
TEST(TaskList, TaskStartedBehindTheRunningOneRunsInTheSamePass) {
    std::vector<std::string> trace;
    CTaskManager tasks;
    TraceTask late("Late", trace), early("Early", trace);
    struct Starter : CTask {
        Starter(CTaskManager& t, CTask& l, CTask& e) : CTask("S"), tasks(t), late(l), early(e) {
            // Writes nothing to the trace itself, so the expected list holds just the tasks it
            // starts.
            SetCallback(0, &Starter::Go);
        }
        void Go() {
            tasks.AddTask(&late, 20);
            tasks.AddTask(&early, 5);
        }
        CTaskManager& tasks;
        CTask& late;
        CTask& early;
    } starter(tasks, late, early);
    tasks.AddTask(&starter, 10);
    tasks.RunPass(0);
    EXPECT_EQ(trace, (std::vector<std::string>{"Late:0"}));
}

class Listener : public engine::CEngineObject {
public:
    // The trace may be null for listeners that are merely counted. The result is what WndProc will
    // answer to each message.
    Listener(std::vector<std::string>* trace, int result) : m_trace(trace), m_result(result) {}
    // Records the message before answering, so a listener that consumes it shows up in the trace
    // too.
    int WndProc(uint32_t message, platform::WPARAM, platform::LPARAM) override {
        if (m_trace) m_trace->push_back(GetName() + ":" + std::to_string(message));
        return m_result;
    }
    // Makes the inherited SetName available to the tests; the name is what tells listeners apart
    // in the trace.
    void SetTraceName(const std::string& n) { SetName(n); }

private:
    std::vector<std::string>* m_trace;
    int m_result;
};

TEST(ListenerList, HooksAtMost256OnceEach) {
    engine::ListenerList list;
    std::vector<std::unique_ptr<Listener>> objects;
    // One object more than the list can hold.
    for (int i = 0; i < 257; ++i) objects.push_back(std::make_unique<Listener>(nullptr, 0));
    for (int i = 0; i < 256; ++i) EXPECT_EQ(list.Hook(objects[static_cast<size_t>(i)].get()), 1);
    // The 257th is refused with 0 and the 256 already hooked stay as they are.
    EXPECT_EQ(list.Hook(objects[256].get()), 0);
    EXPECT_EQ(list.Count(), 256u);
    EXPECT_FALSE(list.IsHooked(objects[256].get()));

    engine::ListenerList small;
    EXPECT_EQ(small.Hook(objects[0].get()), 1);
    // A second hook of the same object also answers 1 but adds no entry, so it would not receive
    // messages twice.
    EXPECT_EQ(small.Hook(objects[0].get()), 1);
    EXPECT_EQ(small.Count(), 1u);
}

// Listeners are asked in the order they were hooked until one answers other than 0. B answers 7,
// which becomes the result of the dispatch, and C never sees the message.
TEST(ListenerList, ConsumedMessageHidesLaterListeners) {
    std::vector<std::string> trace;
    engine::ListenerList list;
    Listener a(&trace, 0), b(&trace, 7), c(&trace, 0);
    a.SetTraceName("a"), b.SetTraceName("b"), c.SetTraceName("c");
    list.Hook(&a), list.Hook(&b), list.Hook(&c);
    EXPECT_EQ(list.Dispatch(0x100, 0, 0), 7);
    // The trace prints the message number in decimal: 0x100 is 256.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:256", "b:256"}));
}

TEST(ListenerList, UnhookIsDeferredToTheEndOfTheDispatchAndRehookWithdrawsIt) {
    std::vector<std::string> trace;
    engine::ListenerList list;
    Listener a(&trace, 0), b(&trace, 0);
    a.SetTraceName("a"), b.SetTraceName("b");
    list.Hook(&a), list.Hook(&b);
    // The request takes effect in two steps: B gets no more messages at once, but leaves the list
    // when the next dispatch ends.
    list.RequestUnhook(&b);
    EXPECT_TRUE(list.IsHooked(&b));  // still listed until a dispatch ends
    list.Dispatch(1, 0, 0);
    EXPECT_FALSE(list.IsHooked(&b));
    // B was still listed during this dispatch and yet was passed over.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:1"}));

    list.RequestUnhook(&a);
    list.Hook(&a);  // hooked again before the drop: stays
    list.Dispatch(2, 0, 0);
    // Hooking A again withdrew the request, so the end of this dispatch does not drop it.
    EXPECT_TRUE(list.IsHooked(&a));
}

}  // namespace

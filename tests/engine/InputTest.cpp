/*
 * Checks how the event dispatcher hands touches and keys to listeners attached to scene graph
 * nodes: who is asked and in what order, who keeps a touch, and what happens when callbacks change
 * listeners, nodes or scenes during delivery. Most touch tests attach listeners that write to one
 * shared log, send phases and compare the log with the exact expected sequence. Touches go either
 * straight through dispatchTouch, which has delivered them when it returns, or into the
 * dispatcher's queue, which the next frame run empties.
 */
#include "SceneFixture.h"
#include "engine/input/EventDispatcher.h"

#include <optional>

using namespace engine;

namespace {

// The answer a logging listener gives to a begin. When finger is set it decides alone and claims
// is ignored. Swallowing takes effect only together with a claim, so a listener with swallows set
// that refuses a touch still lets it pass.
struct ListenerBehaviour {
    bool claims = false;
    bool swallows = false;
    /// Claims only this finger's touches and writes the finger's id after the phase.
    std::optional<int> finger = std::nullopt;
};

} // namespace

class InputTest : public SceneFixture {
protected:
    /// A node under parent whose listener writes "name phase" to the log.
    Node* addListenerNode(Node& parent, const std::string& name, int z, ListenerBehaviour behaviour = {})
    {
        // The returned raw pointer holds no reference. A test that needs the node after taking it
        // out of the tree keeps it in a RefPtr.
        Node* node = Node::create();
        parent.addChild(node, z, name);
        listen(node, name, behaviour);
        return node;
    }
    // Takes a node that need not be in any scene, which is how the tests register listeners on
    // loose nodes.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, ListenerBehaviour behaviour)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(behaviour.swallows);
        // The id is added only when finger is set: a listener "two" with finger 2 logs "two began
        // 1" when asked about touch 1, while one without a finger logs just "two began". Name and
        // finger are copied in because the callbacks run long after this call has returned.
        auto entry = [name, finger = behaviour.finger](const char* phase, const Touch* touch) {
            return name + " " + phase + (finger ? " " + std::to_string(touch->getId()) : "");
        };
        listener->onTouchBegan = [this, entry, behaviour](Touch* touch, Event*) {
            // Logged before the answer is given, so touches that are refused show up in the log
            // too.
            log_.push_back(entry("began", touch));
            // With finger 2, touch 1 is refused and touch 2 claimed. Without a finger, claims is
            // the answer to every touch.
            return behaviour.finger ? touch->getId() == *behaviour.finger : behaviour.claims;
        };
        listener->onTouchMoved = [this, entry](Touch* touch, Event*) { log_.push_back(entry("moved", touch)); };
        listener->onTouchEnded = [this, entry](Touch* touch, Event*) { log_.push_back(entry("ended", touch)); };
        listener->onTouchCancelled = [this, entry](Touch* touch, Event*) { log_.push_back(entry("cancelled", touch)); };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    // Bypasses the queue and names the fixture's scene as the running one, so the log can be
    // checked right after the call.
    void touch(TouchPhase phase, int id = 1, Vec2 location = { 10, 10 })
    {
        dispatcher().dispatchTouch(phase, id, location, &scene());
    }
    void tap(int id = 1)
    {
        touch(TouchPhase::Began, id);
        touch(TouchPhase::Moved, id);
        touch(TouchPhase::Ended, id);
    }
    // One dispatcher serves the whole process, so a running total such as the claimed touch count
    // has to be compared with an earlier reading.
    static EventDispatcher& dispatcher() { return EventDispatcher::getInstance(); }

    // Shared by all listeners of a test, so its order is the order of delivery across them. It
    // starts empty because each test gets its own fixture object.
    std::vector<std::string> log_;
};

TEST_F(InputTest, Listeners_AreAskedInReverseDrawOrder)
{
    // a and d share z 0, so the order of adding decides between them: d is drawn after a and
    // therefore asked before it.
    Node* a = addListenerNode(scene(), "a", 0);
    addListenerNode(scene(), "b", -1);
    addListenerNode(scene(), "c", 1);
    // A child with negative z is drawn before its parent and one with z 0 after it, so a1 and a2
    // land on either side of a.
    addListenerNode(*a, "a1", -1);
    addListenerNode(*a, "a2", 0);
    addListenerNode(scene(), "d", 0);
    // Drawn: b, a1, a, a2, d, c.
    touch(TouchPhase::Began);
    EXPECT_EQ(log_, (std::vector<std::string> { "c began", "d began", "a2 began", "a began", "a1 began", "b began" }));
}

TEST_F(InputTest, Claimer_AloneReceivesTheMovesAndTheEnd)
{
    addListenerNode(scene(), "low", 0);
    // This claim does not swallow, so "low" is still asked about the begin. Moves and ends go only
    // to listeners that claimed, which leaves out both "top" and "low".
    addListenerNode(scene(), "claims", 1, { .claims = true });
    addListenerNode(scene(), "top", 2);
    tap();
    EXPECT_EQ(
        log_, (std::vector<std::string> { "top began", "claims began", "low began", "claims moved", "claims ended" }));
}

TEST_F(InputTest, SwallowingClaimer_HidesTheTouchFromLaterListeners)
{
    // Willing to claim, yet missing from the log: the swallowing listener above it takes the touch
    // before its turn comes.
    addListenerNode(scene(), "below", 0, { .claims = true });
    addListenerNode(scene(), "swallows", 1, { .claims = true, .swallows = true });
    addListenerNode(scene(), "declines", 2, { .claims = false, .swallows = true });
    tap();
    // A second finger, ended by a cancel this time, shows that the cancel goes to the claimer
    // alone, just as the end did.
    touch(TouchPhase::Began, 2);
    touch(TouchPhase::Cancelled, 2);
    EXPECT_EQ(log_,
        (std::vector<std::string> { "declines began", "swallows began", "swallows moved", "swallows ended",
            "declines began", "swallows began", "swallows cancelled" }));
}

TEST_F(InputTest, ListenerOfANodeOutsideTheRunningScene_IsSkipped)
{
    // No parent holds this node, so the RefPtr has to keep it alive through the test.
    RefPtr<Node> loose = Node::create();
    listen(loose, "loose", { .claims = true, .swallows = true });
    RefPtr<Scene> other = Scene::create();
    addListenerNode(*other, "other scene", 0, { .claims = true, .swallows = true });
    addListenerNode(scene(), "inside", 0);
    Node* hidden = addListenerNode(scene(), "hidden", 0);
    // Added after "inside" with the same z, so it is asked first, and being invisible does not
    // change that.
    hidden->setVisible(false);
    touch(TouchPhase::Began);
    // Visibility is the handler's own business.
    EXPECT_EQ(log_, (std::vector<std::string> { "hidden began", "inside began" }));
}

TEST_F(InputTest, Listener_GoesAwayWithItsNode)
{
    Node* node = addListenerNode(scene(), "gone", 0);
    runFrames(1);
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
    node->removeFromParent();
    // Read straight after removeFromParent with no frame in between, so the listener has to go
    // during that call.
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
    touch(TouchPhase::Began);
    EXPECT_TRUE(log_.empty());
}

TEST_F(InputTest, ListenerRemovedDuringDispatch_IsNotAskedAfterwards)
{
    // The two nodes cover both outcomes of a removal: "kept" lives on outside the tree through
    // this reference, while "freed" has no reference in the test.
    RefPtr<Node> kept = addListenerNode(scene(), "kept", 0);
    Node* freed = addListenerNode(scene(), "freed", 0);
    runFrames(1);
    Node* upper = Node::create();
    scene().addChild(upper, 1);
    auto* listener = EventListenerTouchOneByOne::create();
    // Upper has z 1 and is asked first, so both nodes below leave the tree when the dispatcher has
    // already started on this touch but has not reached them.
    listener->onTouchBegan = [&](Touch*, Event*) {
        log_.push_back("upper began");
        kept->removeFromParent();
        // The callback runs for both touches. Clearing the pointer keeps the second run from using
        // a node that may no longer exist.
        if (freed) {
            freed->removeFromParent();
            freed = nullptr;
        }
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, upper);
    touch(TouchPhase::Began);
    touch(TouchPhase::Began, 2);
    EXPECT_EQ(log_, (std::vector<std::string> { "upper began", "upper began" }));
}

TEST_F(InputTest, ClaimerThatSelfRemoves_DuringBeganDoesNotClaim)
{
    addListenerNode(scene(), "below", 0, { .claims = true });
    Node* upper = Node::create();
    scene().addChild(upper, 1);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returns true after removing itself. The answer counts for nothing then, neither as a claim
    // nor as a swallow, so "below" is asked and gets the whole tap.
    listener->onTouchBegan = [&](Touch*, Event*) {
        dispatcher().removeEventListener(listener);
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, upper);
    tap();
    EXPECT_EQ(log_, (std::vector<std::string> { "below began", "below moved", "below ended" }));
}

TEST_F(InputTest, ClaimLostWhileOutsideTheScene_DoesNotCarryToTheNextTouch)
{
    RefPtr<Node> wanderer = Node::create();
    scene().addChild(wanderer);
    bool accepts = true;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return accepts; };
    listener->onTouchMoved = [&](Touch*, Event*) { log_.push_back("moved"); };
    listener->onTouchEnded = [&](Touch*, Event*) { log_.push_back("ended"); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, wanderer);

    touch(TouchPhase::Began);
    // Passing false skips the cleanup, so the listener stays registered while its node is out of
    // the scene. The end that follows cannot reach it, and its claim on finger 1 is left open.
    wanderer->removeFromParentAndCleanup(false);
    touch(TouchPhase::Ended);
    scene().addChild(wanderer);
    // The next tap uses the same finger id but is refused. A "moved" or "ended" in the log would
    // mean that the old claim was still being honoured.
    accepts = false;
    tap();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(InputTest, Touch_CarriesWorldLocationsAndItsPreviousOne)
{
    std::vector<Vec2> seen;
    Node* node = Node::create();
    scene().addChild(node);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        seen.push_back(touch->getLocation());
        return true;
    };
    listener->onTouchMoved = [&](Touch* touch, Event*) {
        seen.push_back(touch->getPreviousLocation());
        seen.push_back(touch->getLocation());
    };
    listener->onTouchEnded = [&](Touch* touch, Event*) { seen.push_back(touch->getStartLocation()); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    touch(TouchPhase::Began, 3, { 5, 6 });
    touch(TouchPhase::Moved, 3, { 7, 9 });
    touch(TouchPhase::Ended, 3, { 8, 9 });
    // In order: the begin's location, the move's previous and current location, and the end's
    // start location. The start stays (5, 6) although the finger has moved on to (8, 9).
    EXPECT_EQ(seen, (std::vector<Vec2> { { 5, 6 }, { 5, 6 }, { 7, 9 }, { 5, 6 } }));
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);
}

TEST_F(InputTest, KeyRelease_ReachesKeyboardListenersOfTheRunningScene)
{
    std::vector<int> released;
    int pressed = 0;
    // Both listeners write to the same counters, so if the loose node's listener were reached,
    // released would hold two entries and pressed would be 2.
    auto listenOnKeys = [&](Node* node) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [&](KeyCode code, Event*) { released.push_back(static_cast<int>(code)); };
        listener->onKeyPressed = [&](KeyCode, Event*) { ++pressed; };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    };
    Node* node = Node::create();
    scene().addChild(node);
    listenOnKeys(node);
    RefPtr<Node> loose = Node::create();
    listenOnKeys(loose);
    dispatcher().queueKey(KeyCode::Back, true);
    dispatcher().queueKey(KeyCode::Back, false);
    // Queued keys wait for the frame, so nothing may have arrived yet.
    EXPECT_TRUE(released.empty());
    runFrames(1);
    // Fixes the numeric value of KeyCode::Back as 6, so renumbering the enum fails here.
    EXPECT_EQ(released, std::vector<int> { 6 });
    EXPECT_EQ(pressed, 1);
}

TEST_F(InputTest, ClaimedTouchCount_CountsBeginsThatSomeListenerClaimed)
{
    addListenerNode(scene(), "declines", 1);
    const uint64_t before = dispatcher().getClaimedTouchCount();
    tap();
    EXPECT_EQ(dispatcher().getClaimedTouchCount(), before);
    addListenerNode(scene(), "claims", 0, { .claims = true });
    // Two listeners claim the same touch without swallowing it, yet the count rises once per
    // touch: two taps add 2, not 4.
    addListenerNode(scene(), "claims too", 2, { .claims = true });
    tap();
    tap(2);
    EXPECT_EQ(dispatcher().getClaimedTouchCount(), before + 2);
}

TEST_F(InputTest, TwoFingers_EachBeginsMovesAndEndsOnItsOwn_AtTheListenerThatClaimedIt)
{
    addListenerNode(scene(), "one", 0, { .finger = 1 });
    addListenerNode(scene(), "two", 1, { .finger = 2 });
    touch(TouchPhase::Began, 1);
    touch(TouchPhase::Began, 2);
    touch(TouchPhase::Moved, 1);
    touch(TouchPhase::Moved, 2);
    // Finger 2 ends while finger 1 is still down. The move after it must still find "one", so
    // ending one touch may not disturb another's claims.
    touch(TouchPhase::Ended, 2);
    touch(TouchPhase::Moved, 1);
    touch(TouchPhase::Cancelled, 1);
    EXPECT_EQ(log_,
        (std::vector<std::string> { "two began 1", "one began 1", "two began 2", "one began 2", "one moved 1",
            "two moved 2", "two ended 2", "one moved 1", "one cancelled 1" }));
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);
}

TEST_F(InputTest, BeginForAFingerAlreadyDown_CancelsItsOldTouchFirst)
{
    addListenerNode(scene(), "first", 0, { .claims = true });
    bool claimsAgain = false;
    Node* node = Node::create();
    scene().addChild(node, 1);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        log_.push_back("once began");
        // Claims one begin after claimsAgain is set and then refuses: the exchange returns the old
        // value and leaves false behind.
        return std::exchange(claimsAgain, false);
    };
    listener->onTouchMoved = [&](Touch*, Event*) { log_.push_back("once moved"); };
    listener->onTouchCancelled = [&](Touch*, Event*) { log_.push_back("once cancelled"); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);

    claimsAgain = true;
    touch(TouchPhase::Began, 1, { 10, 10 });
    // The end of that touch was lost; the finger comes down again and "once" refuses it.
    touch(TouchPhase::Began, 1, { 30, 30 });
    // "once" lost its claim through the cancel and refused the new begin, so this move goes to
    // "first" alone.
    touch(TouchPhase::Moved, 1, { 40, 40 });
    EXPECT_EQ(log_,
        (std::vector<std::string> { "once began", "first began", "once cancelled", "first cancelled", "once began",
            "first began", "first moved" }));
    // The second begin replaces the finger's touch instead of adding another.
    EXPECT_EQ(dispatcher().getActiveTouchCount(), 1u);
}

TEST_F(InputTest, MoveEndOrCancelForAFingerNotDown_ReachesNoOne)
{
    addListenerNode(scene(), "claims", 0, { .claims = true });
    touch(TouchPhase::Began, 1);
    // Finger 2 never began, so all three phases are dropped although the listener would claim any
    // touch.
    for (TouchPhase phase : { TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled }) {
        touch(phase, 2);
    }
    touch(TouchPhase::Ended, 1);
    // The finger is already up, so this repeated end must not add a second "claims ended".
    touch(TouchPhase::Ended, 1);
    EXPECT_EQ(log_, (std::vector<std::string> { "claims began", "claims ended" }));
}

// Callbacks that reach back into the dispatcher while it delivers.

TEST_F(InputTest, ListenerRemovedAndAddedAgainFromItsCallback_IsAskedOnceAfterwards)
{
    Node* node = Node::create();
    scene().addChild(node);
    int asked = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        if (++asked == 1) {
            dispatcher().removeEventListener(listener);
            // Uses the listener after its removal, which works only if a removed listener stays
            // alive while its callback is running.
            dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        }
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    touch(TouchPhase::Began, 1);
    // Setting the count to 1 makes the check independent of how often the first touch asked. The
    // second touch must then bring it to exactly 2; a listener registered twice would give 3. It
    // also keeps the callback from registering itself again.
    asked = 1;
    touch(TouchPhase::Began, 2);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
}

TEST_F(InputTest, CallbackThatReplacesItselfWhileRunning_KeepsWhatItHolds)
{
    Node* node = Node::create();
    scene().addChild(node);
    auto* listener = EventListenerTouchOneByOne::create();
    // A string this long lives on the heap, so reading the captured copy after its closure was
    // destroyed would touch freed memory instead of passing by luck.
    const std::string held = "held by the callback, long enough not to be kept inline";
    listener->onTouchBegan = [this, listener, held](Touch*, Event*) {
        // Drops the very function that is running. The next line still reads this and held from
        // the closure, so the dispatcher has to keep the callable alive until it returns.
        listener->onTouchBegan = nullptr;
        log_.push_back(held);
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    touch(TouchPhase::Began);
    EXPECT_EQ(log_, std::vector<std::string> { held });
}

TEST_F(InputTest, RemovingAListenerThatHoldsTheLastReferenceToANodeWithListeners_LeavesTheRestIntact)
{
    addListenerNode(scene(), "stays", 0, { .claims = true });
    RefPtr<Node> loose = Node::create();
    listen(loose, "loose", {});
    listen(loose, "loose too", {});
    Node* holder = Node::create();
    scene().addChild(holder, 1);
    auto* holding = EventListenerTouchOneByOne::create();
    // The closure owns a reference to the loose node. Once the test's own is reset, removing this
    // listener destroys the closure, then the node, then the node's two listeners, all inside one
    // removeEventListener call.
    holding->onTouchBegan = [keep = loose](Touch*, Event*) { return false; };
    dispatcher().addEventListenerWithSceneGraphPriority(holding, holder);
    loose.reset();
    runFrames(1);
    dispatcher().removeEventListener(holding);
    // Four listeners were registered. Removing one takes the loose node's two along, which leaves
    // "stays".
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
    tap();
    EXPECT_EQ(log_, (std::vector<std::string> { "stays began", "stays moved", "stays ended" }));
}

TEST_F(InputTest, ListenerWhoseNodeIsDestroyedInItsCallback_EndsItsPartQuietly)
{
    addListenerNode(scene(), "below", 0, { .claims = true });
    Node* doomed = Node::create();
    scene().addChild(doomed, 1);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Destroys its own node and then claims with swallowing on. The claim is dropped with the
    // node, so "below" still gets the whole tap.
    listener->onTouchBegan = [&](Touch*, Event*) {
        doomed->removeFromParent();
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, doomed);
    runFrames(1);
    tap();
    EXPECT_EQ(log_, (std::vector<std::string> { "below began", "below moved", "below ended" }));
}

TEST_F(InputTest, FingerEndedFromInsideItsOwnBegin_IsClaimedByNoLaterListener)
{
    addListenerNode(scene(), "later", 0, { .claims = true });
    Node* node = Node::create();
    scene().addChild(node, 1);
    bool endsIt = true;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        if (std::exchange(endsIt, false)) {
            // A nested dispatch ends the finger while its begin is still going round. "later" has
            // not been asked yet and must not be, since it would claim a touch that is already
            // over.
            dispatcher().dispatchTouch(TouchPhase::Ended, touch->getId(), touch->getLocation(), &scene());
        }
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    touch(TouchPhase::Began, 1);
    touch(TouchPhase::Moved, 1);
    EXPECT_TRUE(log_.empty()) << log_.front();
    // endsIt is false by now, so an ordinary tap with the same id shows that the finger can be
    // used again.
    tap(1);
    EXPECT_EQ(log_, (std::vector<std::string> { "later began", "later moved", "later ended" }));
}

TEST_F(InputTest, SceneManagerEndedByACallback_LeavesTheFramesLaterInputUndelivered)
{
    Node* node = Node::create();
    scene().addChild(node);
    int asked = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++asked;
        // The fixture drops its own reference first, so that it does not keep the scene alive past
        // the end of the manager.
        scene_.reset();
        manager().end();
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    // All three inputs wait for the same frame. The first touch ends the scene manager, so the
    // second must not raise asked to 2. No listener here takes the key; it is just more input left
    // behind.
    dispatcher().queueTouch(TouchPhase::Began, 1, { 10, 10 });
    dispatcher().queueTouch(TouchPhase::Began, 2, { 10, 10 });
    dispatcher().queueKey(KeyCode::Back, false);
    runFrames(1);
    EXPECT_EQ(asked, 1);
}

TEST_F(InputTest, ListenerAddedFromACallback_IsAskedFromTheNextTouchOn)
{
    Node* adder = Node::create();
    scene().addChild(adder, 1);
    bool added = false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        // True only on the first call, so the listener is added once however many touches follow.
        if (!std::exchange(added, true)) {
            // Lies below the adder, so it would be next in line for the current touch if additions
            // took effect at once.
            addListenerNode(scene(), "added", 0);
        }
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, adder);
    touch(TouchPhase::Began, 1);
    EXPECT_TRUE(log_.empty());
    touch(TouchPhase::Began, 2);
    EXPECT_EQ(log_, std::vector<std::string> { "added began" });
}

TEST_F(InputTest, SceneReplacedByACallback_TakesInputFromTheNextFrame)
{
    addListenerNode(scene(), "old", 0);
    RefPtr<Scene> next = Scene::create();
    addListenerNode(*next, "new", 0, { .claims = true });
    Node* replacer = Node::create();
    scene().addChild(replacer, 1);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        // Runs for both touches of the first frame, since the old scene goes on taking input until
        // that frame is over. The third touch, queued for the next frame, reaches the new scene.
        manager().replaceScene(next);
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, replacer);
    dispatcher().queueTouch(TouchPhase::Began, 1, { 10, 10 });
    dispatcher().queueTouch(TouchPhase::Began, 2, { 10, 10 });
    runFrames(1);
    dispatcher().queueTouch(TouchPhase::Began, 3, { 10, 10 });
    runFrames(1);
    EXPECT_EQ(log_, (std::vector<std::string> { "old began", "old began", "new began" }));
}

/*
 * Exercises the shared NotificationCenter. Observers are registered per owner and name with a
 * callback taking the userInfo map. Posting calls each observer of that name, and observers are
 * removed by name, all at once, or when their owner is destroyed. Every test uses defaultCenter,
 * so each one removes its observers or lets its owners die. The last test checks that a post from
 * another thread reaches the callback on the main thread once events are processed.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Queues.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using platform::foundation::NotificationCenter;

TEST(NotificationCenter, DeliversToObserversOfTheNameWithUserInfo)
{
    auto &center = NotificationCenter::defaultCenter();
    QObject owner;
    QStringList seen;
    center.addObserver(&owner, "a", [&](const QVariantMap &info) { seen << "a1:" + info["k"].toString(); });
    center.addObserver(&owner, "a", [&](const QVariantMap &) { seen << "a2"; });
    center.addObserver(&owner, "b", [&](const QVariantMap &) { seen << "b"; });
    center.post("a", {{"k", "v"}});
    // Both observers of "a" run in the order they were added, and only the first reads the k
    // entry; "b" is not called.
    EXPECT_EQ(seen, QStringList({"a1:v", "a2"}));

    // Removing by owner and name leaves the owner's "b" observer in place; removing by owner alone
    // below drops the rest.
    center.removeObserver(&owner, "a");
    center.post("a");
    center.post("b");
    EXPECT_EQ(seen, QStringList({"a1:v", "a2", "b"}));
    center.removeObserver(&owner);
    center.post("b");
    EXPECT_EQ(seen.size(), 3);
}

TEST(NotificationCenter, ObserverGoesAwayWithItsOwner)
{
    auto &center = NotificationCenter::defaultCenter();
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    center.addObserver(owner.get(), "gone", [&](const QVariantMap &) { ++calls; });
    owner.reset();
    // A new object may reuse the address; it must not inherit the old observer.
    QObject successor;
    // No call is expected even if successor sits at the old address, so matching observers by
    // address alone would fail here.
    center.post("gone");
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, ObserverRemovedDuringPostIsNotCalled)
{
    auto &center = NotificationCenter::defaultCenter();
    QObject first;
    auto second = std::make_unique<QObject>();
    int secondCalls = 0;
    // The first observer destroys the second owner during the post; the post must then skip the
    // second observer.
    center.addObserver(&first, "n", [&](const QVariantMap &) { second.reset(); });
    center.addObserver(second.get(), "n", [&](const QVariantMap &) { ++secondCalls; });
    center.post("n");
    EXPECT_EQ(secondCalls, 0);
    center.removeObserver(&first);
}

TEST(NotificationCenter, PostFromAnotherThreadArrivesOnMain)
{
    auto &center = NotificationCenter::defaultCenter();
    QObject owner;
    bool onMain = false;
    center.addObserver(&owner, "bg", [&](const QVariantMap &) { onMain = platform::foundation::isMainThread(); });
    // The thread is joined before processEvents; had the observer run on the worker during post,
    // onMain would be false.
    std::thread([&] { center.post("bg"); }).join();
    QCoreApplication::processEvents();
    EXPECT_TRUE(onMain);
}

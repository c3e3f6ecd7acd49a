/*
 * Takes an object pool from its first filling to exhaustion on a bare engine. Requests go by tag
 * and return an inactive object, which the caller switches on; when none is left, only an item
 * marked expandable may add another.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/world/ObjectPooler.h"

TEST(ObjectPooler, HandsOutIdleCopiesAndExpandsWhereAllowed) {
  eng::Engine e(1);
  eng::GameObject& coin = e.scene.CreateTemplate("Coin");
  coin.tag = "Coin";
  eng::GameObject& fixedCoin = e.scene.CreateTemplate("FixedCoin");
  fixedCoin.tag = "Coin";
  eng::GameObject& puff = e.scene.CreateTemplate("Puff");
  puff.tag = "Puff";
  eng::GameObject& o = e.scene.CreateObject("Pool");
  // Kept inactive until itemsToPool is set, so that the pool fills from the finished list.
  o.SetActive(false);
  auto& pool = o.AddComponent<ObjectPooler>();
  // Fills 1 + 1 + 2 = 4 objects. The fixed coin shares its tag with the expandable one and comes
  // first, so expansion has to pass over it.
  pool.itemsToPool = {{fixedCoin.ref(), 1, false}, {coin.ref(), 1, true}, {puff.ref(), 2, false}};
  o.SetActive(true);
  e.step();
  ASSERT_EQ(pool.pooledObjects.size(), 4u);
  EXPECT_EQ(ObjectPooler::SharedInstance.get(), &pool);
  eng::GameObject* a = pool.GetPooledObject("Coin");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->activeSelf());
  a->SetActive(true);
  eng::GameObject* b = pool.GetPooledObject("Coin");
  b->SetActive(true);
  // Both coins in use: the first expandable item of that tag makes a new one, switched off.
  eng::GameObject* c = pool.GetPooledObject("Coin");
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->activeSelf());
  EXPECT_EQ(c->name, "Coin(Clone)");
  EXPECT_EQ(pool.pooledObjects.size(), 5u);
  // Being handed out does not reserve an object: c is still inactive, so it is returned again.
  EXPECT_EQ(pool.GetPooledObject("Coin"), c);  // it stays in the pool
  pool.GetPooledObject("Puff")->SetActive(true);
  pool.GetPooledObject("Puff")->SetActive(true);
  EXPECT_EQ(pool.GetPooledObject("Puff"), nullptr);  // all in use, no expansion
  EXPECT_EQ(pool.GetPooledObject("Nope"), nullptr);
}

/*
 * Checks that activation is reported from the initialise callback only when initialisation
 * succeeded, both with an SDK that finishes at once and with one that waits to be told.
 */
#include "engine/services/SocialSdk.h"

#include <gtest/gtest.h>

using namespace eng;

// The sender's pattern: initialise, and report activation from the callback if initialised then.
template <class Sdk>
void initialiseAndActivate(Sdk& sdk) {
  sdk.initialise([&sdk] {
    if (sdk.isInitialised()) sdk.reportActivation();
  });
}

TEST(SocialSdkTest, LocalSdkFinishesBeforeInitialiseReturns) {
  LocalSocialSdk sdk;
  EXPECT_FALSE(sdk.isInitialised());
  initialiseAndActivate(sdk);
  EXPECT_TRUE(sdk.isInitialised());
  EXPECT_EQ(sdk.activations(), 1);
}

TEST(SocialSdkTest, RecordingSdkRunsTheCallbackWhenTold) {
  RecordingSocialSdk sdk;
  initialiseAndActivate(sdk);
  EXPECT_TRUE(sdk.pending());
  EXPECT_EQ(sdk.activations(), 0);
  // A failed finish leaves isInitialised() false, so nothing is reported and a second initialise
  // call is needed.
  sdk.finishInitialisation(false);
  EXPECT_EQ(sdk.activations(), 0);
  initialiseAndActivate(sdk);
  sdk.finishInitialisation();
  EXPECT_EQ(sdk.activations(), 1);
  EXPECT_EQ(sdk.initialiseCalls(), 2);
  EXPECT_FALSE(sdk.pending());
}

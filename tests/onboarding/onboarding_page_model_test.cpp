/*
 * Checks that the onboarding model offers three rows and passes on the title, description, icon
 * and two colours of the page data in the same order. The model needs no setup, as its rows come
 * from onboardingPages().
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QColor>

#include "app/features/onboarding/onboarding_data.h"
#include "app/features/onboarding/onboarding_page_model.h"

using app::OnboardingPageModel;

// The swipe view's three pages, each with the texts and colours of its data.
TEST(OnboardingPageModel, ThreePagesInOrder) {
  OnboardingPageModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(model.rowCount(), 3);
  const auto& pages = app::onboardingPages();
  for (int row = 0; row < model.rowCount(); ++row) {
    const auto at = [&](int role) { return model.data(model.index(row), role); };
    EXPECT_EQ(at(OnboardingPageModel::TitleRole).toString(), pages[row].title);
    EXPECT_FALSE(at(OnboardingPageModel::TitleRole).toString().isEmpty());
    EXPECT_EQ(at(OnboardingPageModel::DescriptionRole).toString(), pages[row].description);
    EXPECT_EQ(at(OnboardingPageModel::IconRole).toString(), pages[row].icon);
    EXPECT_EQ(at(OnboardingPageModel::ColorFromRole).value<QColor>(), pages[row].colorFrom);
    EXPECT_EQ(at(OnboardingPageModel::ColorToRole).value<QColor>(), pages[row].colorTo);
  }
  // The model answers its own roles only; for the standard display role it returns an invalid
  // value.
  EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
  // QML delegates bind to this name, so renaming the role would break them without a compile
  // error.
  EXPECT_EQ(model.roleNames().value(OnboardingPageModel::ColorToRole), "colorTo");
}

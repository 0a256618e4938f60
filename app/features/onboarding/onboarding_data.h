#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace app {

// One page of the introduction: the badge's icon on a two-colour circle,
// a title and a description.
struct OnboardingData {
  QString title;
  QString description;
  QString icon;  // the drawn icon's name
  QColor colorFrom;
  QColor colorTo;
};

// The three pages, in order.
const QList<OnboardingData>& onboardingPages();

}  // namespace app

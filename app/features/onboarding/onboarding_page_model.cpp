/*
 * Exposes the fixed introduction pages to QML as a read-only flat list. It holds no data of its
 * own and reads the shared page list on each call, so no change signals are needed.
 */
#include "app/features/onboarding/onboarding_page_model.h"

#include "app/features/onboarding/onboarding_data.h"

namespace app {

int OnboardingPageModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(onboardingPages().size());
}

QVariant OnboardingPageModel::data(const QModelIndex& index, int role) const {
  // Only a top-level index within the current rows passes, so at below stays in range.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const auto& page = onboardingPages().at(index.row());
  switch (role) {
    case TitleRole:
      return page.title;
    case DescriptionRole:
      return page.description;
    case IconRole:
      return page.icon;
    case ColorFromRole:
      return page.colorFrom;
    case ColorToRole:
      return page.colorTo;
    default:
      return {};
  }
}

QHash<int, QByteArray> OnboardingPageModel::roleNames() const {
  // These names are what QML delegates bind to; renaming one breaks its bindings.
  return {{TitleRole, "title"},
          {DescriptionRole, "description"},
          {IconRole, "icon"},
          {ColorFromRole, "colorFrom"},
          {ColorToRole, "colorTo"}};
}

}  // namespace app

/*
 * Turns the server's price strings into the texts of the plan cards and the bottom bar. Prices
 * stay strings throughout, so nothing is parsed to a number or rounded. planCardTexts leaves an
 * optional text empty when the plan has no value for it, which keeps a lone currency sign off the
 * card.
 */
#include "app/features/subscription/view/plan_texts.h"

#include <QSet>

namespace app {

namespace {
bool given(const std::optional<QString>& t) { return t && !t->isEmpty(); }
}  // namespace

QString _stripFraction(const std::optional<QString>& text) {
  if (!text) return {};
  const QString t = text->trimmed();
  const qsizetype dot = t.indexOf(QLatin1Char('.'));
  // Cuts and never rounds: "59.99" gives "59", and a text without a dot comes back trimmed.
  return dot < 0 ? t : t.left(dot);
}

QString _stripDot00(const std::optional<QString>& text) {
  if (!text) return {};
  const QString t = text->trimmed();
  // Only an exact ".00" goes: "1.50" and "1.0" both stay as they are.
  return t.endsWith(QLatin1String(".00")) ? t.chopped(3) : t;
}

QString _getIconData(const QString& name) {
  static const QSet<QString> known{
      QStringLiteral("rocket_launch"), QStringLiteral("public"),        QStringLiteral("devices"),
      QStringLiteral("support_agent"), QStringLiteral("security"),      QStringLiteral("language"),
      QStringLiteral("phone_android"), QStringLiteral("verified_user"),
  };
  return known.contains(name) ? name : QStringLiteral("help_outline");
}

PlanCardTexts planCardTexts(const VipType& plan) {
  PlanCardTexts t;
  t.name = plan.name;
  if (given(plan.breakPrice)) t.breakPrice = QStringLiteral("¥") + _stripFraction(plan.breakPrice);
  t.price = QStringLiteral("¥") + _stripFraction(plan.price);
  // With "1.00" this reads "平均¥1元/天", with "1.33" it reads "平均¥1.33元/天".
  if (given(plan.avgPrice)) t.average = QStringLiteral("平均¥") + _stripDot00(plan.avgPrice) + QStringLiteral("元/天");
  if (given(plan.offPrice)) t.saving = QStringLiteral("¥") + _stripFraction(plan.offPrice);
  return t;
}

QString barPriceText(const VipType& plan) { return QStringLiteral("¥") + plan.price; }

}  // namespace app

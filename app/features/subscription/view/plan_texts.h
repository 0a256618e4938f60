#pragma once

#include <QString>
#include <optional>

#include "app/features/subscription/models/vip_type.h"

namespace app {

// "39.90" -> "39": the card shows whole yuan.
QString _stripFraction(const std::optional<QString>& text);
// "1.00" -> "1"; any other fraction stays.
QString _stripDot00(const std::optional<QString>& text);
// The icon a privilege names, "help_outline" for any other name.
QString _getIconData(const QString& name);

// What a plan card draws; an empty text is not drawn.
struct PlanCardTexts {
  QString name;
  QString breakPrice;  // "¥59"
  QString price;       // "¥39"
  QString average;     // "平均¥1.33元/天"
  QString saving;      // "¥20", under "省"
  bool operator==(const PlanCardTexts&) const = default;
};

PlanCardTexts planCardTexts(const VipType& plan);

// The bottom bar's price: the server's text as it stands ("¥39.90").
QString barPriceText(const VipType& plan);

}  // namespace app

/*
 * Holds the values of the light theme in one shared constant that the AppTheme getters read, and
 * selects the Qt Quick Controls style.
 */
#include "app/core/theme/app_theme.h"

#include <QQuickStyle>

namespace app {

// Built on the first call and kept until the process ends, so the reference stays valid. The
// initializers must follow the field order of ThemeData.
const ThemeData& AppTheme::lightTheme() {
  static const ThemeData theme{
      .primary = QColor(0x3B, 0x82, 0xF6),
      .secondary = QColor(0x10, 0xB9, 0x81),
      .error = QColor(0xEF, 0x44, 0x44),
      .surface = QColor(Qt::white),
      .background = QColor(0xF8, 0xFA, 0xFC),
      .onSurface = QColor(0x0F, 0x17, 0x2A),
      .unselected = QColor(0x75, 0x75, 0x75),
      .buttonElevation = 2,
      .buttonRadius = 12,
      .buttonPaddingH = 24,
      .buttonPaddingV = 12,
      .cardElevation = 2,
      .cardRadius = 12,
      .cardShadow = QColor(0, 0, 0, 26),
      .appBarBackground = QColor(Qt::white),
      .appBarElevation = 0,
      .appBarTitleSize = 18,
      .appBarTitleWeight = 600,
  };
  return theme;
}

QColor AppTheme::primaryLight() const {
  // Works on a copy, so the shared primary stays opaque.
  QColor c = lightTheme().primary;
  c.setAlphaF(0.10f);
  return c;
}

void AppTheme::applyStyle() {
  // Once per process: Qt Quick Controls take the style from the first engine.
  static const bool applied = [] {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    return true;
  }();
  (void)applied;
}

}  // namespace app

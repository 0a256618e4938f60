#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

#include "app/core/theme/theme_palette.h"

class QQmlEngine;
class QJSEngine;

namespace app {

// The values of the app's one theme (light, whatever the system appearance).
struct ThemeData {
  QColor primary;
  QColor secondary;
  QColor error;
  QColor surface;
  QColor background;  // page background
  QColor onSurface;   // app-bar text and icons
  QColor unselected;  // bottom-bar items that are not selected
  int buttonElevation;
  int buttonRadius;
  int buttonPaddingH;
  int buttonPaddingV;
  int cardElevation;
  int cardRadius;
  QColor cardShadow;
  QColor appBarBackground;
  int appBarElevation;
  int appBarTitleSize;
  int appBarTitleWeight;
  bool operator==(const ThemeData&) const = default;
};

// The theme as one QML singleton: `AppTheme.primary`, `AppTheme.cardRadius`,
// and the palette's colours (`AppTheme.gray500`).
// The root view hands the colours to the Material style too, so plain
// controls follow the theme without binding to it.
class AppTheme : public app::ThemePalette {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QColor primary READ primary CONSTANT)
  Q_PROPERTY(QColor primaryLight READ primaryLight CONSTANT)
  Q_PROPERTY(QColor secondary READ secondary CONSTANT)
  Q_PROPERTY(QColor error READ error CONSTANT)
  Q_PROPERTY(QColor surface READ surface CONSTANT)
  Q_PROPERTY(QColor background READ background CONSTANT)
  Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)
  Q_PROPERTY(QColor unselected READ unselected CONSTANT)
  Q_PROPERTY(int buttonElevation READ buttonElevation CONSTANT)
  Q_PROPERTY(int buttonRadius READ buttonRadius CONSTANT)
  Q_PROPERTY(int buttonPaddingH READ buttonPaddingH CONSTANT)
  Q_PROPERTY(int buttonPaddingV READ buttonPaddingV CONSTANT)
  Q_PROPERTY(int cardElevation READ cardElevation CONSTANT)
  Q_PROPERTY(int cardRadius READ cardRadius CONSTANT)
  Q_PROPERTY(QColor cardShadow READ cardShadow CONSTANT)
  Q_PROPERTY(QColor appBarBackground READ appBarBackground CONSTANT)
  Q_PROPERTY(int appBarElevation READ appBarElevation CONSTANT)
  Q_PROPERTY(int appBarHeight READ appBarHeight CONSTANT)
  Q_PROPERTY(int appBarTitleSize READ appBarTitleSize CONSTANT)
  Q_PROPERTY(int appBarTitleWeight READ appBarTitleWeight CONSTANT)
  Q_PROPERTY(int themeAnimationMs READ themeAnimationMs CONSTANT)

 public:
  static const ThemeData& lightTheme();
  // Sets the Material style for the Qt Quick Controls; call before the
  // first QML engine loads a control (the start-up and the QML tests do).
  static void applyStyle();

  explicit AppTheme(QObject* parent = nullptr) : ThemePalette(parent) {}

  QColor primary() const { return lightTheme().primary; }
  // The primary colour at 10 % (the selected bottom-bar item's background).
  QColor primaryLight() const;
  QColor secondary() const { return lightTheme().secondary; }
  QColor error() const { return lightTheme().error; }
  QColor surface() const { return lightTheme().surface; }
  QColor background() const { return lightTheme().background; }
  QColor onSurface() const { return lightTheme().onSurface; }
  QColor unselected() const { return lightTheme().unselected; }
  int buttonElevation() const { return lightTheme().buttonElevation; }
  int buttonRadius() const { return lightTheme().buttonRadius; }
  int buttonPaddingH() const { return lightTheme().buttonPaddingH; }
  int buttonPaddingV() const { return lightTheme().buttonPaddingV; }
  int cardElevation() const { return lightTheme().cardElevation; }
  int cardRadius() const { return lightTheme().cardRadius; }
  QColor cardShadow() const { return lightTheme().cardShadow; }
  QColor appBarBackground() const { return lightTheme().appBarBackground; }
  int appBarElevation() const { return lightTheme().appBarElevation; }
  int appBarHeight() const { return 56; }
  int appBarTitleSize() const { return lightTheme().appBarTitleSize; }
  int appBarTitleWeight() const { return lightTheme().appBarTitleWeight; }
  int themeAnimationMs() const { return 200; }
};

}  // namespace app

/*
 * Gives QML a fixed table of colours, one read-only property for each getter, which AppTheme
 * inherits and so exposes under its own name. No getter depends on state: each builds its colour
 * from a literal. The properties are CONSTANT and have no change signal, so a getter must keep
 * returning the same value while the program runs. A new colour needs both a Q_PROPERTY line and a
 * getter of the name given after READ.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

namespace app {

// The colours the screens draw with, by hue and shade (50 lightest, 900
// darkest). QML names them through the theme (AppTheme.blue600), so a colour
// is changed in one place. Roles (primary, error, ...) stay on AppTheme.
class ThemePalette : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QColor blue25 READ blue25 CONSTANT)
  Q_PROPERTY(QColor blue50 READ blue50 CONSTANT)
  Q_PROPERTY(QColor blue100 READ blue100 CONSTANT)
  Q_PROPERTY(QColor blue200 READ blue200 CONSTANT)
  Q_PROPERTY(QColor blue300 READ blue300 CONSTANT)
  Q_PROPERTY(QColor blue400 READ blue400 CONSTANT)
  Q_PROPERTY(QColor blue500 READ blue500 CONSTANT)
  Q_PROPERTY(QColor blue600 READ blue600 CONSTANT)
  Q_PROPERTY(QColor blue700 READ blue700 CONSTANT)
  Q_PROPERTY(QColor blue800 READ blue800 CONSTANT)
  Q_PROPERTY(QColor blue900 READ blue900 CONSTANT)
  Q_PROPERTY(QColor gray50 READ gray50 CONSTANT)
  Q_PROPERTY(QColor gray100 READ gray100 CONSTANT)
  Q_PROPERTY(QColor gray200 READ gray200 CONSTANT)
  Q_PROPERTY(QColor gray300 READ gray300 CONSTANT)
  Q_PROPERTY(QColor gray400 READ gray400 CONSTANT)
  Q_PROPERTY(QColor gray500 READ gray500 CONSTANT)
  Q_PROPERTY(QColor gray600 READ gray600 CONSTANT)
  Q_PROPERTY(QColor gray700 READ gray700 CONSTANT)
  Q_PROPERTY(QColor gray800 READ gray800 CONSTANT)
  Q_PROPERTY(QColor gray900 READ gray900 CONSTANT)
  Q_PROPERTY(QColor grey600 READ grey600 CONSTANT)
  Q_PROPERTY(QColor slate50 READ slate50 CONSTANT)
  Q_PROPERTY(QColor slate100 READ slate100 CONSTANT)
  Q_PROPERTY(QColor slate150 READ slate150 CONSTANT)
  Q_PROPERTY(QColor slate200 READ slate200 CONSTANT)
  Q_PROPERTY(QColor slate300 READ slate300 CONSTANT)
  Q_PROPERTY(QColor slate400 READ slate400 CONSTANT)
  Q_PROPERTY(QColor slate500 READ slate500 CONSTANT)
  Q_PROPERTY(QColor slate600 READ slate600 CONSTANT)
  Q_PROPERTY(QColor slate700 READ slate700 CONSTANT)
  Q_PROPERTY(QColor red50 READ red50 CONSTANT)
  Q_PROPERTY(QColor red100 READ red100 CONSTANT)
  Q_PROPERTY(QColor red200 READ red200 CONSTANT)
  Q_PROPERTY(QColor red300 READ red300 CONSTANT)
  Q_PROPERTY(QColor red500 READ red500 CONSTANT)
  Q_PROPERTY(QColor red600 READ red600 CONSTANT)
  Q_PROPERTY(QColor red700 READ red700 CONSTANT)
  Q_PROPERTY(QColor amber50 READ amber50 CONSTANT)
  Q_PROPERTY(QColor amber100 READ amber100 CONSTANT)
  Q_PROPERTY(QColor amber200 READ amber200 CONSTANT)
  Q_PROPERTY(QColor amber400 READ amber400 CONSTANT)
  Q_PROPERTY(QColor amber500 READ amber500 CONSTANT)
  Q_PROPERTY(QColor amber600 READ amber600 CONSTANT)
  Q_PROPERTY(QColor amber700 READ amber700 CONSTANT)
  Q_PROPERTY(QColor amber800 READ amber800 CONSTANT)
  Q_PROPERTY(QColor orange100 READ orange100 CONSTANT)
  Q_PROPERTY(QColor orange500 READ orange500 CONSTANT)
  Q_PROPERTY(QColor orange600 READ orange600 CONSTANT)
  Q_PROPERTY(QColor orange700 READ orange700 CONSTANT)
  Q_PROPERTY(QColor green100 READ green100 CONSTANT)
  Q_PROPERTY(QColor green600 READ green600 CONSTANT)
  Q_PROPERTY(QColor green700 READ green700 CONSTANT)
  Q_PROPERTY(QColor emerald100 READ emerald100 CONSTANT)
  Q_PROPERTY(QColor emerald500 READ emerald500 CONSTANT)
  Q_PROPERTY(QColor teal100 READ teal100 CONSTANT)
  Q_PROPERTY(QColor teal500 READ teal500 CONSTANT)
  Q_PROPERTY(QColor sky100 READ sky100 CONSTANT)
  Q_PROPERTY(QColor sky500 READ sky500 CONSTANT)
  Q_PROPERTY(QColor indigo100 READ indigo100 CONSTANT)
  Q_PROPERTY(QColor indigo500 READ indigo500 CONSTANT)
  Q_PROPERTY(QColor indigo600 READ indigo600 CONSTANT)
  Q_PROPERTY(QColor indigo700 READ indigo700 CONSTANT)
  Q_PROPERTY(QColor violet100 READ violet100 CONSTANT)
  Q_PROPERTY(QColor violet500 READ violet500 CONSTANT)
  Q_PROPERTY(QColor pink100 READ pink100 CONSTANT)
  Q_PROPERTY(QColor pink500 READ pink500 CONSTANT)

  // The payment channels' own brand colours.
  Q_PROPERTY(QColor alipayBlue READ alipayBlue CONSTANT)
  Q_PROPERTY(QColor wechatGreen READ wechatGreen CONSTANT)
  // Black by opacity in per cent (veils and shadows over other colours).
  Q_PROPERTY(QColor black6 READ black6 CONSTANT)
  Q_PROPERTY(QColor black50 READ black50 CONSTANT)
  Q_PROPERTY(QColor black70 READ black70 CONSTANT)

 public:
  // AppTheme passes its own parent through here; QML cannot create the palette by itself, since
  // the type is registered as anonymous.
  explicit ThemePalette(QObject* parent = nullptr) : QObject(parent) {}

  // The literal is read as 0xRRGGBB, here red 243, green 246, blue 251. This QColor constructor
  // ignores the top byte and makes the colour opaque, so a translucent colour must be written as
  // in black6().
  QColor blue25() const { return QColor(0xF3F6FB); }
  // Not simply a darker blue25: red falls from 243 to 239 while blue rises from 251 to 255, which
  // makes it the more saturated of the two.
  QColor blue50() const { return QColor(0xEFF6FF); }
  QColor blue100() const { return QColor(0xDBEAFE); }
  QColor blue200() const { return QColor(0xBFDBFE); }
  QColor blue300() const { return QColor(0x93C5FD); }
  QColor blue400() const { return QColor(0x60A5FA); }
  // Equal to the theme's primary (0x3B, 0x82, 0xF6), but written separately: changing one does not
  // change the other.
  QColor blue500() const { return QColor(0x3B82F6); }
  QColor blue600() const { return QColor(0x2563EB); }
  QColor blue700() const { return QColor(0x1D4ED8); }
  QColor blue800() const { return QColor(0x1E40AF); }
  QColor blue900() const { return QColor(0x1E3A8A); }
  // The grays lean slightly to blue: in each of them red is lowest and blue highest, here 249,
  // 250, 251.
  QColor gray50() const { return QColor(0xF9FAFB); }
  QColor gray100() const { return QColor(0xF3F4F6); }
  QColor gray200() const { return QColor(0xE5E7EB); }
  QColor gray300() const { return QColor(0xD1D5DB); }
  QColor gray400() const { return QColor(0x9CA3AF); }
  QColor gray500() const { return QColor(0x6B7280); }
  QColor gray600() const { return QColor(0x4B5563); }
  QColor gray700() const { return QColor(0x374151); }
  QColor gray800() const { return QColor(0x1F2937); }
  QColor gray900() const { return QColor(0x111827); }
  // Spelled with an "e" and a different colour from gray600: a neutral 117 in all three channels,
  // and lighter. Mixing up the spellings raises no error, it just draws the other colour. The
  // theme's unselected colour has this same value.
  QColor grey600() const { return QColor(0x757575); }
  // Same value as the theme's page background, again kept as a separate literal.
  QColor slate50() const { return QColor(0xF8FAFC); }
  QColor slate100() const { return QColor(0xF1F5F9); }
  // An in-between step: each channel lies between those of slate100 and slate200, for example red
  // 238 between 241 and 226.
  QColor slate150() const { return QColor(0xEEF2F7); }
  QColor slate200() const { return QColor(0xE2E8F0); }
  QColor slate300() const { return QColor(0xCBD5E1); }
  QColor slate400() const { return QColor(0x94A3B8); }
  QColor slate500() const { return QColor(0x64748B); }
  QColor slate600() const { return QColor(0x475569); }
  // The slates end here; the darker 0x0F172A used for onSurface exists as a role in ThemeData, not
  // as a shade.
  QColor slate700() const { return QColor(0x334155); }
  QColor red50() const { return QColor(0xFEF2F2); }
  QColor red100() const { return QColor(0xFEE2E2); }
  QColor red200() const { return QColor(0xFECACA); }
  QColor red300() const { return QColor(0xFCA5A5); }
  // Follows red300 directly. QML that names a shade without a property, such as red400, gets
  // undefined instead of a neighbouring colour. This value equals the theme's error colour.
  QColor red500() const { return QColor(0xEF4444); }
  QColor red600() const { return QColor(0xDC2626); }
  QColor red700() const { return QColor(0xB91C1C); }
  QColor amber50() const { return QColor(0xFFFBEB); }
  QColor amber100() const { return QColor(0xFEF3C7); }
  QColor amber200() const { return QColor(0xFDE68A); }
  // Amber has no 300, so the step from amber200 to this one is wider than its neighbours suggest.
  QColor amber400() const { return QColor(0xFBBF24); }
  QColor amber500() const { return QColor(0xF59E0B); }
  QColor amber600() const { return QColor(0xD97706); }
  QColor amber700() const { return QColor(0xB45309); }
  QColor amber800() const { return QColor(0x92400E); }
  QColor orange100() const { return QColor(0xFFEDD5); }
  // Orange jumps from its one pale tint, 100, to the strong shades from 500 on.
  QColor orange500() const { return QColor(0xF97316); }
  QColor orange600() const { return QColor(0xEA580C); }
  QColor orange700() const { return QColor(0xC2410C); }
  QColor green100() const { return QColor(0xDCFCE7); }
  // Green has no 500; its strong shades start here.
  QColor green600() const { return QColor(0x16A34A); }
  QColor green700() const { return QColor(0x15803D); }
  QColor emerald100() const { return QColor(0xD1FAE5); }
  // Equal to the theme's secondary colour (0x10, 0xB9, 0x81), which is stored on its own in
  // ThemeData.
  QColor emerald500() const { return QColor(0x10B981); }
  QColor teal100() const { return QColor(0xCCFBF1); }
  // Teal has just a pale 100 and a strong 500, as do emerald, sky, violet and pink.
  QColor teal500() const { return QColor(0x14B8A6); }
  QColor sky100() const { return QColor(0xE0F2FE); }
  QColor sky500() const { return QColor(0x0EA5E9); }
  QColor indigo100() const { return QColor(0xE0E7FF); }
  QColor indigo500() const { return QColor(0x6366F1); }
  QColor indigo600() const { return QColor(0x4F46E5); }
  QColor indigo700() const { return QColor(0x4338CA); }
  QColor violet100() const { return QColor(0xEDE9FE); }
  QColor violet500() const { return QColor(0x8B5CF6); }
  QColor pink100() const { return QColor(0xFCE7F3); }
  QColor pink500() const { return QColor(0xEC4899); }
  // Not a step of the blue scale, so it carries no shade number and should not be adjusted along
  // with the blues.
  QColor alipayBlue() const { return QColor(0x1677FF); }
  QColor wechatGreen() const { return QColor(0x07C160); }
  // fromRgba reads 0xAARRGGBB and keeps the alpha: 0x0F is 15, and 15 / 255 is about 6 %. The
  // plain QColor constructor would turn the same literal into opaque black.
  QColor black6() const { return QColor::fromRgba(0x0F000000); }
  // 0x80 is 128, and 128 / 255 is about 50 %.
  QColor black50() const { return QColor::fromRgba(0x80000000); }
  // 70 % of 255 is 178.5, rounded up to 179, which is 0xB3.
  QColor black70() const { return QColor::fromRgba(0xB3000000); }
};

}  // namespace app

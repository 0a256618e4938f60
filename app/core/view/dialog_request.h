#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace app {

// What to show. The default component draws a title, a message (plain text)
// and one button per action; a screen with a dialog of its own names its
// QML file (a file "XxxDialog.qml" in its feature folder) and hands it
// whatever it needs in `properties`.
struct DialogRequest {
  QString title;
  QString message;
  QStringList actions;  // button texts, left to right
  // A tap outside or Escape closes it with no action; a modal progress
  // dialog sets this off and is closed by the operation that opened it.
  bool dismissible = true;
  QString component = QStringLiteral("MessageDialog");
  QVariantMap properties;
};

struct DialogAnswer {
  int action = -1;  // index into DialogRequest::actions; -1: dismissed or closed
  QVariant value;   // what a custom dialog hands back (an input text, a choice)
  bool dismissed() const { return action < 0; }
  bool operator==(const DialogAnswer&) const = default;
};

}  // namespace app

#pragma once

#include <QMainWindow>

// The application's main window: it hosts the view controller, which shows
// the app's views, and registers the plug-ins with it.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);

  // Installs the view controller and the plug-ins, then has the controller
  // run the app code. False (with the reason logged) when App did not start.
  bool awakeFromNib();
};

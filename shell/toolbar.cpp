/*
 * Builds a fixed, text-only tool bar and keeps each button's action for callers to connect;
 * nothing is triggered here.
 */
#include "shell/toolbar.h"

#include <QAction>

namespace numsieve::shell {
namespace {

QAction* add(QToolBar* bar, const QString& name, const QString& caption) {
  QAction* a = bar->addAction(caption);
  a->setObjectName(name);
  // The button widget gets the action's name too, so a search by object name can find either one.
  if (QWidget* w = bar->widgetForAction(a)) w->setObjectName(name);
  return a;
}

}  // namespace

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("toolbar"));
  setMovable(false);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  run_ = add(this, QStringLiteral("选号结果"), QStringLiteral("选  号"));
  save_ = add(this, QStringLiteral("保存"), QStringLiteral("保  存"));
  keep_ = add(this, QStringLiteral("暂存结果"), QStringLiteral("暂  存"));
  reset_ = add(this, QStringLiteral("重置"), QStringLiteral("重  置"));
  addSeparator();
  exit_ = add(this, QStringLiteral("退出1"), QStringLiteral("退  出"));
}

}  // namespace numsieve::shell

/*
 * Sets the application-wide wait cursor on construction and restores the previous one on
 * destruction.
 */
#include "wmapp/profiles/WmWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

WmWaitCursor::WmWaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WmWaitCursor::~WmWaitCursor() { QGuiApplication::restoreOverrideCursor(); }

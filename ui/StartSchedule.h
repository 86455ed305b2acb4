#pragma once
// Work that the window's start does not need, put off until the main form is
// up and takes input, so that the first window comes as early as it can.

#include <QObject>
#include <functional>

class QWidget;

// Runs work once the main form has been painted and activated for the first
// time and the program then has nothing left to do, or soon after the call
// once that has happened: for what the window's start does not need.
// Nothing runs for a context destroyed meanwhile.
void AfterStart(QObject* context, std::function<void()> work);

// Whether work queued by AfterStart has yet to run: the start is not over
// until it has.
bool StartWorkPending();

// Watches main, the program's main form, from its making on (TForm does this
// for the first form made): its first paint and activation start the work.
void WatchTheStart(QWidget* main);

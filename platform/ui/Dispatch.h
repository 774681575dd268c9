#pragma once
// Every event handler of the program runs through CallHandler: an exception that escapes the
// handler is caught here and shown in the application's standard error box, so nothing ever
// propagates into Qt's event loop.
#include <functional>

void CallHandler(const std::function<void()>& handler);

/*
 * Reads the browser's location.href on the web and returns nothing in other builds.
 */
#include "app/PageAddress.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/val.h>
#endif

std::optional<QString> PageAddress()
{
#ifdef __EMSCRIPTEN__
    return QString::fromStdString(emscripten::val::global("location")["href"].as<std::string>());
#else
    return std::nullopt;
#endif
}

// The web-link plug-in: registered with the engine under its name, it
// opens the application's web pages with the shell.
#pragma once

#include "host/win32/embedding/plugin_registrar.h"

inline constexpr const char* kWebLinkPluginName = "WebLinkPlugin";

void registerWebLinkPlugin(PluginRegistrar& registrar);
